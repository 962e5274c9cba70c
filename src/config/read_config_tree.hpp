#pragma once
// Finding and reading the configuration file.

#include <expected>

#include "config/app_config.hpp"
#include "config/config_value.hpp"

namespace varnelo {

/// Reads the configuration file (config.yml, else config.yml.yaml, else
/// config.yml.yml) into a tree that is always a mapping.
std::expected<ConfigValue, ConfigLoadError> read_config_tree();

}  // namespace varnelo
