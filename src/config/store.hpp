#pragma once
// The configuration file on disk: loading it (writing the defaults when it is
// missing), deleting it on request and opening it in Notepad, through the
// file steps and program start given (store_win.hpp has the real ones).

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "base/io_error.hpp"
#include "config/app_config.hpp"
#include "config/config_files.hpp"
#include "process/program_starter.hpp"

namespace varnelo {

/// Makes the record a fresh file is written with.
using DefaultRecord = std::function<AppConfig()>;

/// Loads the record; creates the file with defaults when it is missing,
/// whole or not at all. A file that parses but does not decode is kept as the
/// backup and replaced by the defaults; a file that holds nothing (blank, or
/// NUL bytes), parsing or not, is deleted instead, so that the backup keeps
/// the user's last file.
std::expected<AppConfig, ConfigLoadError> load_config(ConfigFiles& files,
                                                      const DefaultRecord& defaults);

/// Deletes the configuration file so that the next run writes the defaults.
void reset_config(ConfigFiles& files);

/// Starts Notepad on the configuration file, without waiting.
void open_config(const ProgramStarter& start);

}  // namespace varnelo
