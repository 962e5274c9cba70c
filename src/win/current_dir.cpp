#include "win/current_dir.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::string current_dir() {
    std::optional<std::wstring> dir = read_growing([](wchar_t* buffer, std::size_t size) {
        return GetCurrentDirectoryW(DWORD(size), buffer);
    });
    return dir ? from_wide(*dir) : std::string();
}

}  // namespace varnelo::win
