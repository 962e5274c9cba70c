#pragma once
// Whether a path names a file.

#include <string>

namespace varnelo::win {

/// True when the path names a file (not a folder), links followed.
bool is_regular_file(const std::string& path);

}  // namespace varnelo::win
