#pragma once
// The configuration file on disk: loading it (writing the defaults when it is
// missing), deleting it on request and opening it in Notepad.

#include <expected>

#include "config/app_config.hpp"

namespace varnelo {

/// Loads the record; creates the file with defaults when it is missing and
/// replaces a file that parses but does not decode, keeping it as a backup.
std::expected<AppConfig, ConfigLoadError> load_config();

/// Deletes the configuration file so that the next run writes the defaults.
void reset_config();

/// Starts Notepad on the configuration file, without waiting.
void open_config();

/// Where an undecodable file is kept: beside it, named config.yml.bak.
std::string config_backup_path();

}  // namespace varnelo
