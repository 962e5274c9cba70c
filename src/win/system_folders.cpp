#include "win/system_folders.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::string system_folder() {
    std::optional<std::wstring> folder = read_growing(
        [](wchar_t* buffer, std::size_t size) { return GetSystemDirectoryW(buffer, UINT(size)); });
    return folder ? from_wide(*folder) : std::string();
}

std::string windows_folder() {
    std::optional<std::wstring> folder = read_growing(
        [](wchar_t* buffer, std::size_t size) { return GetWindowsDirectoryW(buffer, UINT(size)); });
    return folder ? from_wide(*folder) : std::string();
}

bool runs_under_wow64() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace varnelo::win
