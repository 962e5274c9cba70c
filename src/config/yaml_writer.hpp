#pragma once
// Writing a record as the YAML text of the configuration file.

#include <expected>
#include <string>

#include "config/app_config.hpp"

namespace varnelo {

/// Failure to make the YAML text of a record.
struct YamlWriteError {
    std::string message;

    bool operator==(const YamlWriteError&) const = default;
};

/// The YAML text of a record: a block mapping in field order, the list not
/// indented under its key, texts plain unless they need quotes.
std::expected<std::string, YamlWriteError> config_to_yaml(const AppConfig& config);

}  // namespace varnelo
