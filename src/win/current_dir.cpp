#include "win/current_dir.hpp"

#include <windows.h>

#include <vector>

#include "win/wide.hpp"

namespace varnelo::win {

std::string current_dir() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
        if (n == 0) return {};
        // Too small: n is the size needed, the terminating zero included.
        if (n < buffer.size()) return from_wide(std::wstring_view(buffer.data(), n));
        buffer.resize(n);
    }
}

}  // namespace varnelo::win
