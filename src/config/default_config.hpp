#pragma once
// The record a fresh configuration file is written with.

#include <string_view>

#include "config/app_config.hpp"

namespace varnelo {

/// The default record for a login name, which goes into `output_path` as it is.
AppConfig default_config_for(std::string_view login_name);

}  // namespace varnelo
