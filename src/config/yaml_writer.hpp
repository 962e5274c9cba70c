#pragma once
// Writing a record as the YAML text of the configuration file.

#include <expected>
#include <string>

#include "config/app_config.hpp"

namespace varnelo {

/// The YAML text of a record: a block mapping in field order, the list not
/// indented under its key, texts plain unless they need quotes.
std::expected<std::string, ConfigLoadError> config_to_yaml(const AppConfig& config);

}  // namespace varnelo
