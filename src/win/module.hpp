#pragma once
// The running program's own executable.

#include <expected>
#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// Full path of the running exe (GetModuleFileNameW), UTF-8.
std::expected<std::string, IoError> module_file_name();

}  // namespace varnelo::win
