#include "win/user_name.hpp"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace varnelo::win {

UserNameCall get_user_name(std::size_t buffer_units) {
    std::vector<wchar_t> buffer(buffer_units);
    DWORD length = DWORD(buffer_units);
    UserNameCall call;
    call.ok = GetUserNameW(buffer_units ? buffer.data() : nullptr, &length) != 0;
    if (!call.ok) call.buffer_too_small = GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    call.length = length;
    if (call.ok) {
        std::size_t n = std::min<std::size_t>(length, buffer.size());
        call.units.assign(buffer.begin(), buffer.begin() + std::ptrdiff_t(n));
    }
    return call;
}

}  // namespace varnelo::win
