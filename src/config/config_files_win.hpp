#pragma once
// The store's file-system steps on the real file system.

#include "config/config_files.hpp"

namespace varnelo {

/// The Windows file system, as the store and the reader use it.
ConfigFiles& windows_config_files();

}  // namespace varnelo
