#include "win/module.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"

namespace varnelo::win {

std::expected<std::string, IoError> module_file_name() {
    // Paths may exceed MAX_PATH; a cut name comes back as the whole buffer.
    return read_growing_utf8([](wchar_t* buffer, std::size_t size) {
        return GetModuleFileNameW(nullptr, buffer, DWORD(size));
    });
}

}  // namespace varnelo::win
