#include "win/current_folder.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"

namespace varnelo::win {

std::expected<std::string, IoError> current_folder() {
    return read_growing_utf8([](wchar_t* buffer, std::size_t size) {
        return GetCurrentDirectoryW(DWORD(size), buffer);
    });
}

}  // namespace varnelo::win
