#include "win/std_streams.hpp"

#include <windows.h>

#include "win/console.hpp"
#include "win/unique_handle.hpp"

namespace varnelo::win {
namespace {

// A console in line mode ends every line it hands out with "\r\n" (or "\r"
// alone without processed input).
bool ends_the_line(char last, DWORD mode) {
    return last == '\n' || (last == '\r' && !(mode & ENABLE_PROCESSED_INPUT));
}

// A console keeps the rest of the line a read did not take, for the next
// reader of the console: once the tool has ended, the shell that started it,
// which would run it as a command. That rest is all typed already, so these
// reads never wait for the user.
void discard_rest_of_line(HANDLE console, DWORD mode) {
    char buf[256];
    DWORD got = 0;
    while (ReadFile(console, buf, sizeof buf, &got, nullptr) && got > 0)
        if (ends_the_line(buf[got - 1], mode)) return;
}

}  // namespace

void wait_for_one_byte_of_input() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (!is_usable(in)) return;
    char byte = 0;
    DWORD got = 0;
    BOOL read = ReadFile(in, &byte, 1, &got, nullptr);
    // Pipes and files keep what follows the byte for whoever reads them next.
    DWORD mode = 0;
    if (!GetConsoleMode(in, &mode)) return;
    if (read && got == 1 && (mode & ENABLE_LINE_INPUT) && !ends_the_line(byte, mode))
        discard_rest_of_line(in, mode);
    // And whatever was typed after that line, still waiting as key events.
    FlushConsoleInputBuffer(in);
}

void write_stderr(std::string_view text) { write_stream(GetStdHandle(STD_ERROR_HANDLE), text); }

}  // namespace varnelo::win
