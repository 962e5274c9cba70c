#pragma once
// The store on the real file system (Windows side): the binding of its file
// steps, and the forms the run calls without arguments. Kept apart from
// store.hpp so that a portable file cannot call them.

#include <expected>

#include "config/app_config.hpp"
#include "config/config_files.hpp"

namespace varnelo {

/// The Windows file system, as the store and the reader use it.
ConfigFiles& windows_config_files();

/// load_config on the real file system, one instance of the tool at a time.
std::expected<AppConfig, ConfigLoadError> load_config();

/// reset_config on the real file system, under the lock a load takes.
void reset_config();

/// open_config with the real program start.
void open_config();

}  // namespace varnelo
