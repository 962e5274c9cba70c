// Stand-in for CIMCO Edit in tests and the demo. It appends to the file named
// by STANDIN_LOG (UTF-8): the raw command line, then the argument count and
// every argument as its own C runtime parsed them, each on a line of its own
// with "\n" and "\\" escaped. Without STANDIN_LOG it prints what it opened.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string utf8(const wchar_t* w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void write_all(HANDLE h, const std::string& s) {
    DWORD done = 0;
    WriteFile(h, s.data(), DWORD(s.size()), &done, nullptr);
}

}  // namespace

int main() {
    std::string report = "cmdline=" + escaped(utf8(GetCommandLineW())) + "\n";
    report += "argc=" + std::to_string(__argc) + "\n";
    for (int i = 0; i < __argc; ++i) report += "argv=" + escaped(utf8(__wargv[i])) + "\n";

    wchar_t log_path[4096];
    DWORD n = GetEnvironmentVariableW(L"STANDIN_LOG", log_path, 4096);
    if (n == 0 || n >= 4096) {
        std::string shown = __argc > 1 ? utf8(__wargv[1]) : std::string("(nothing)");
        write_all(GetStdHandle(STD_OUTPUT_HANDLE), "[stand-in editor] opened " + shown + "\n");
        return 0;
    }
    HANDLE f = CreateFileW(log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 3;
    write_all(f, report);
    CloseHandle(f);
    return 0;
}
