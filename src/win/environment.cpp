#include "win/environment.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::optional<std::string> environment_variable(std::wstring_view name) {
    const std::wstring key(name);
    SetLastError(ERROR_SUCCESS);
    std::expected<std::wstring, IoError> value =
        read_growing([&](wchar_t* buffer, std::size_t size) {
            return GetEnvironmentVariableW(key.c_str(), buffer, DWORD(size));
        });
    if (value) return from_wide(*value);
    // Zero is both "unset" and "set to an empty value".
    if (value.error().code == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
}

}  // namespace varnelo::win
