#pragma once
// The login name of the user the process runs as.

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnelo::win {

/// What one GetUserNameW call gave.
struct UserNameCall {
    bool ok = false;
    bool buffer_too_small = false;  ///< failed because the buffer was too small
    std::uint32_t length = 0;       ///< UTF-16 units reported, the terminating zero included
    std::u16string units;           ///< the buffer as filled, up to `length` units
};

/// One GetUserNameW call with a buffer of `buffer_units` units (none for 0).
UserNameCall get_user_name(std::size_t buffer_units);

}  // namespace varnelo::win
