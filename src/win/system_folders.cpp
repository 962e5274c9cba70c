#include "win/system_folders.hpp"

#include <windows.h>

#include <vector>

#include "win/wide.hpp"

namespace varnelo::win {
namespace {

// Both calls return the size needed (terminator included) when the buffer is short.
template <class Call>
std::string folder_from(Call call) {
    std::vector<wchar_t> buf(MAX_PATH + 1);
    for (;;) {
        UINT n = call(buf.data(), UINT(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) return from_wide(std::wstring_view(buf.data(), n));
        buf.resize(n);
    }
}

}  // namespace

std::string system_directory() {
    return folder_from([](wchar_t* buf, UINT size) { return GetSystemDirectoryW(buf, size); });
}

std::string windows_directory() {
    return folder_from([](wchar_t* buf, UINT size) { return GetWindowsDirectoryW(buf, size); });
}

}  // namespace varnelo::win
