#include "win/current_folder.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::string current_folder() {
    std::optional<std::wstring> folder = read_growing([](wchar_t* buffer, std::size_t size) {
        return GetCurrentDirectoryW(DWORD(size), buffer);
    });
    return folder ? from_wide(*folder) : std::string();
}

}  // namespace varnelo::win
