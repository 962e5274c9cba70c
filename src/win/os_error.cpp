#include "win/os_error.hpp"

#include <windows.h>

#include "win/wide.hpp"

namespace varnelo::win {

std::string system_message(std::uint32_t code) {
    wchar_t buf[2048];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, buf, DWORD(std::size(buf)), nullptr);
    if (n == 0) {
        DWORD lookup_error = GetLastError();
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
               std::to_string(lookup_error) + ")";
    }
    std::wstring_view text(buf, n);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\r' || text.back() == L'\n'))
        text.remove_suffix(1);
    return from_wide(text);
}

IoError os_error(std::uint32_t code) { return IoError::os(code, system_message(code)); }

IoError last_os_error() { return os_error(GetLastError()); }

}  // namespace varnelo::win
