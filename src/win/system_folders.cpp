#include "win/system_folders.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"

namespace varnelo::win {

std::expected<std::string, IoError> system_folder() {
    return read_growing_utf8(
        [](wchar_t* buffer, std::size_t size) { return GetSystemDirectoryW(buffer, UINT(size)); });
}

std::expected<std::string, IoError> windows_folder() {
    return read_growing_utf8(
        [](wchar_t* buffer, std::size_t size) { return GetWindowsDirectoryW(buffer, UINT(size)); });
}

bool runs_under_wow64() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace varnelo::win
