#pragma once
// The process's current folder.

#include <expected>
#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// The current folder (GetCurrentDirectoryW).
std::expected<std::string, IoError> current_folder();

}  // namespace varnelo::win
