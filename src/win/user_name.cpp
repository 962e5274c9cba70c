#include "win/user_name.hpp"

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

#include "text/utf.hpp"
#include "win/os_error.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::expected<std::string, IoError> user_name() {
    // The first call only asks for the length, the terminating zero included.
    DWORD length = 0;
    if (GetUserNameW(nullptr, &length))
        return std::unexpected(IoError::fixed(ErrorKind::Other, "a login name without a buffer"));
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::unexpected(last_os_error());
    if (length == 0)
        return std::unexpected(IoError::fixed(ErrorKind::Other, "no length for the login name"));
    std::vector<wchar_t> buffer(length);
    if (!GetUserNameW(buffer.data(), &length)) return std::unexpected(last_os_error());
    std::u16string_view units = as_utf16(std::wstring_view(buffer.data(), buffer.size()));
    units = units.substr(0, length);
    if (!units.empty() && units.back() == u'\0') units.remove_suffix(1);
    std::optional<std::string> name = text::utf16_to_utf8(units);
    if (!name)
        return std::unexpected(
            IoError::fixed(ErrorKind::InvalidInput, "the login name is not valid UTF-16"));
    return *name;
}

}  // namespace varnelo::win
