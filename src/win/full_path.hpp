#pragma once
// The full path the system makes of a path before it opens it.

#include <expected>
#include <string>
#include <string_view>

#include "base/io_error.hpp"

namespace varnelo::win {

/// GetFullPathNameW of the path, UTF-8; the system's error when it refuses it.
std::expected<std::string, IoError> full_path_name(std::string_view utf8_path);

}  // namespace varnelo::win
