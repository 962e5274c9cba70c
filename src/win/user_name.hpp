#pragma once
// The login name of the user the process runs as.

#include <expected>
#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// The login name (GetUserNameW) as UTF-8; an error also when it is not
/// valid UTF-16 (an unpaired surrogate).
std::expected<std::string, IoError> user_name();

}  // namespace varnelo::win
