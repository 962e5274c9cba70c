#include "win/current_folder.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::string current_folder() {
    std::optional<std::wstring> dir = read_growing([](wchar_t* buffer, std::size_t size) {
        return GetCurrentDirectoryW(DWORD(size), buffer);
    });
    return dir ? from_wide(*dir) : std::string();
}

}  // namespace varnelo::win
