#pragma once
// The running program's own executable.

#include <string>

namespace varnelo::win {

/// Full path of the running exe (GetModuleFileNameW), UTF-8.
std::string module_file_name();

}  // namespace varnelo::win
