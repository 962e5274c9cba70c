// The least a program can do: the floor of the benchmark's start-up figures,
// built by the same toolchain and linked the same way as varnelo.exe.
int main() { return 0; }
