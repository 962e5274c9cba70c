#pragma once
// The full path the system makes of a path before it opens it.

#include <optional>
#include <string>
#include <string_view>

namespace varnelo::win {

/// GetFullPathNameW of the path, UTF-8; nothing when the system refuses it.
std::optional<std::string> full_path_name(std::string_view utf8_path);

}  // namespace varnelo::win
