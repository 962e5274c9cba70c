#pragma once
// Reading a whole file.

#include <expected>
#include <string>

#include "log/io_error.hpp"

namespace varnelo::win {

/// True when the path names a file (not a folder), links followed.
bool is_regular_file(const std::string& path);

/// The whole content of a file, or the system's refusal.
std::expected<std::string, IoError> read_whole_file(const std::string& path);

}  // namespace varnelo::win
