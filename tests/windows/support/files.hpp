#pragma once
// File helpers for Windows tests.

#include <windows.h>

#include <optional>
#include <string>

#include "config/app_config.hpp"
#include "support/file_basics.hpp"
#include "win/wide.hpp"

namespace varnelo::test {

/// The machine-wide configuration folder and file, and the vendor's folder
/// above them, as the tool uses them.
inline const std::wstring CONFIG_DIR_W = win::to_wide(CONFIG_FOLDER);
inline const std::wstring CONFIG_FILE_W = win::to_wide(CONFIG_PATH);
inline const std::wstring VENDOR_DIR_W = win::to_wide(VENDOR_FOLDER);

/// A fresh, empty folder under the temporary folder.
std::wstring fresh_temp_dir(const std::wstring& name);

/// fresh_temp_dir for the test that runs: `prefix` and the test's name.
std::wstring fresh_dir_of_this_test(const std::wstring& prefix);

/// A YAML single-quoted scalar of the text, so that any Windows path goes
/// into a config.yml a test writes as it is.
std::string yaml_quoted(const std::wstring& text);

bool path_exists(const std::wstring& path);

/// Sets a file's last-write time, in 100 ns units since 1601.
void set_write_time(const std::wstring& path, long long ticks);

/// Removes the configuration folder, so a test starts without a file, and
/// its parent too when nothing else is in it.
void clean_config_dir();

/// The root of a drive other than C: (where the configuration lives): the
/// tests' own drive when it is another one, else the first other fixed,
/// network or RAM drive there is. Wine always has Z:; a Windows machine may
/// have none.
std::optional<std::wstring> folder_on_another_drive();

}  // namespace varnelo::test
