#pragma once
// Turning the tree of the file into the configuration record.

#include <expected>
#include <string>

#include "config/app_config.hpp"
#include "config/config_value.hpp"

namespace varnelo {

/// The record from the root mapping, or the first missing field or value of
/// the wrong kind.
std::expected<AppConfig, ConfigLoadError> decode_config(const ConfigValue& root);

/// A float as text: the shortest digits that read back as the same value,
/// never with an exponent; inf, -inf and NaN for the special values.
std::string float_text(double value);

}  // namespace varnelo
