#include "win/full_path.hpp"

#include <windows.h>

#include <vector>

#include "win/os_error.hpp"
#include "win/system_path.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::expected<std::string, IoError> full_path_name(std::string_view utf8_path) {
    std::expected<std::wstring, IoError> path = system_path(utf8_path);
    if (!path) return std::unexpected(path.error());
    std::vector<wchar_t> buf(MAX_PATH + 1);
    for (;;) {
        DWORD n = GetFullPathNameW(path->c_str(), DWORD(buf.size()), buf.data(), nullptr);
        if (n == 0) return std::unexpected(last_os_error());
        if (n < buf.size()) return from_wide(std::wstring_view(buf.data(), n));
        buf.resize(n);  // n is the size needed, terminator included
    }
}

}  // namespace varnelo::win
