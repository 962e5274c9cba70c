#pragma once
// The configuration file on disk: loading it (writing the defaults when it is
// missing), deleting it on request and opening it in Notepad.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "config/app_config.hpp"
#include "config/config_files.hpp"
#include "base/io_error.hpp"

namespace varnelo {

/// Makes the record a fresh file is written with.
using DefaultRecord = std::function<AppConfig()>;

/// Starts a program with one argument, without waiting.
using StartProgram =
    std::function<std::expected<StartedProcess, IoError>(std::string_view, std::string_view)>;

/// Loads the record; creates the file with defaults when it is missing. A
/// file that parses but does not decode is kept as the backup and replaced by
/// the defaults; a file that holds nothing, or that this load wrote itself,
/// is deleted instead, so that the backup keeps the user's last file.
std::expected<AppConfig, ConfigLoadError> load_config(ConfigFiles& files,
                                                      const DefaultRecord& defaults);

/// Deletes the configuration file so that the next run writes the defaults.
void reset_config(ConfigFiles& files);

/// Starts Notepad on the configuration file, without waiting.
void open_config(const StartProgram& start);

/// The same on the real file system, one instance of the tool at a time
/// (Windows side).
std::expected<AppConfig, ConfigLoadError> load_config();
void reset_config();
void open_config();

}  // namespace varnelo
