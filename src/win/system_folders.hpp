#pragma once
// The Windows system folder and the Windows folder.

#include <expected>
#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// GetSystemDirectoryW as UTF-8.
std::expected<std::string, IoError> system_folder();

/// GetWindowsDirectoryW as UTF-8.
std::expected<std::string, IoError> windows_folder();

/// True for a 32-bit process on 64-bit Windows, x64 or ARM (IsWow64Process2
/// where the system has it, else IsWow64Process), whose opens of the system
/// folder the file system redirector sends to SysWOW64.
bool runs_under_wow64();

}  // namespace varnelo::win
