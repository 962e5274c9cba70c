#pragma once
// The Windows system folder and the Windows folder.

#include <string>

namespace varnelo::win {

/// GetSystemDirectoryW as UTF-8; empty when it cannot be read.
std::string system_folder();

/// GetWindowsDirectoryW as UTF-8; empty when it cannot be read.
std::string windows_folder();

}  // namespace varnelo::win
