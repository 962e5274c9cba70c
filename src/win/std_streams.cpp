#include "win/std_streams.hpp"

#include <windows.h>

#include "win/console.hpp"

namespace varnelo::win {

void wait_for_one_byte_of_input() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE) return;
    char byte = 0;
    DWORD got = 0;
    ReadFile(in, &byte, 1, &got, nullptr);
}

void write_stderr(std::string_view text) { write_stream(GetStdHandle(STD_ERROR_HANDLE), text); }

}  // namespace varnelo::win
