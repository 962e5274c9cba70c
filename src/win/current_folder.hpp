#pragma once
// The process's current folder.

#include <string>

namespace varnelo::win {

/// The current folder (GetCurrentDirectoryW), or an empty text when it cannot be read.
std::string current_folder();

}  // namespace varnelo::win
