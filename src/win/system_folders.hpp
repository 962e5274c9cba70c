#pragma once
// The Windows system folder and the Windows folder.

#include <string>

namespace varnelo::win {

/// GetSystemDirectoryW as UTF-8; empty when it cannot be read.
std::string system_folder();

/// GetWindowsDirectoryW as UTF-8; empty when it cannot be read.
std::string windows_folder();

/// True for a 32-bit process on 64-bit Windows (IsWow64Process), whose opens
/// of the system folder the file system redirector sends to SysWOW64.
bool runs_under_wow64();

}  // namespace varnelo::win
