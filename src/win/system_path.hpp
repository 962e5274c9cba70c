#pragma once
// The one way a UTF-8 path becomes the wide text a W function takes. The
// system reads that text up to its first NUL, so a path holding one would
// silently name another file; it is refused here instead, for every caller.

#include <expected>
#include <string>
#include <string_view>

#include "base/io_error.hpp"

namespace varnelo::win {

/// The path as UTF-16 for the system, or an InvalidInput error when it holds a NUL.
std::expected<std::wstring, IoError> system_path(std::string_view utf8);

}  // namespace varnelo::win
