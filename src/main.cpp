// The run driver: one run of the tool from the command line to the exit status.

int main() { return 0; }
