#include "win/module.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::string module_file_name() {
    // Paths may exceed MAX_PATH; a cut name comes back as the whole buffer.
    std::optional<std::wstring> name = read_growing([](wchar_t* buffer, std::size_t size) {
        return GetModuleFileNameW(nullptr, buffer, DWORD(size));
    });
    return name ? from_wide(*name) : std::string();
}

}  // namespace varnelo::win
