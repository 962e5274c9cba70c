#include "win/module.hpp"

#include <windows.h>

#include <vector>

#include "win/wide.hpp"

namespace varnelo::win {

std::string module_file_name() {
    // Paths may exceed MAX_PATH; grow until the name fits.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) return from_wide(std::wstring_view(buf.data(), n));
        buf.resize(buf.size() * 2);
    }
}

}  // namespace varnelo::win
