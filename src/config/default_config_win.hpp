#pragma once
// The defaults for the user the process runs as.

#include <string>

#include "config/app_config.hpp"

namespace varnelo {

/// The default record for the user the process runs as.
AppConfig default_config();

/// The login name of the user the process runs as, or "unknown".
std::string current_login_name();

}  // namespace varnelo
