// Stand-in for CIMCO Edit in tests and the demo. It appends to the file named
// by STANDIN_LOG (UTF-8): the raw command line, then the argument count and
// every argument as its own C runtime parsed them, each on a line of its own
// with "\n" and "\\" escaped. Without STANDIN_LOG it prints what it opened,
// on a line of its own: the tool it was started by may have just written its
// closing prompt, which ends without a line feed.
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

// A console gets UTF-16 through WriteConsoleW, as the tool writes it: UTF-8
// bytes through WriteFile come out in the console's code page, Cyrillic as
// mojibake. The line starts on a fresh line when the cursor is not at one;
// a pipe or file cannot tell, so there it always starts with a line feed.
void say(const std::wstring& line) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(out, &mode)) {
        write_all(out, "\n" + utf8(line.c_str()));
        return;
    }
    CONSOLE_SCREEN_BUFFER_INFO info;
    bool at_line_start = GetConsoleScreenBufferInfo(out, &info) && info.dwCursorPosition.X == 0;
    std::wstring text = (at_line_start ? L"" : L"\n") + line;
    DWORD done = 0;
    WriteConsoleW(out, text.data(), DWORD(text.size()), &done, nullptr);
}

}  // namespace

int main() {
    std::string report = "cmdline=" + escaped(utf8(GetCommandLineW())) + "\n";
    report += "argc=" + std::to_string(__argc) + "\n";
    for (int i = 0; i < __argc; ++i) report += "argv=" + escaped(utf8(__wargv[i])) + "\n";

    wchar_t log_path[4096];
    DWORD n = GetEnvironmentVariableW(L"STANDIN_LOG", log_path, 4096);
    if (n == 0 || n >= 4096) {
        std::wstring shown = __argc > 1 ? std::wstring(__wargv[1]) : std::wstring(L"(nothing)");
        say(L"[stand-in editor] opened " + shown + L"\n");
        return 0;
    }
    HANDLE f = CreateFileW(log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 3;
    write_all(f, report);
    CloseHandle(f);
    return 0;
}
