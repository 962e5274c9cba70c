#pragma once
// Reading the configuration text into a ConfigValue tree.

#include <cstddef>
#include <expected>
#include <string_view>

#include "config/app_config.hpp"
#include "config/config_value.hpp"

namespace varnelo {

/// Deepest nesting of lists and mappings a file may have. The scanner's cost
/// grows with the square of the flow nesting depth, and no configuration
/// needs more than a few levels.
inline constexpr std::size_t MAX_NESTING = 256;

/// How much the reader may copy for aliases, and hold twice for anchors
/// nested in anchored nodes, counted as one per value plus one per byte of
/// text (keys included): a small file cannot grow into a huge tree. An anchor
/// that nothing uses costs nothing.
inline constexpr std::size_t MAX_ALIAS_EXPANSION = 100000;

/// What an unquoted scalar stands for: null, boolean, integer, float or text.
ConfigValue::Data plain_scalar_value(std::string_view text);

/// Parses the bytes of a configuration file. The result is always a mapping;
/// `file_name` is the name that messages (and every value) carry.
std::expected<ConfigValue, ConfigLoadError> parse_config_text(std::string_view bytes,
                                                              std::string_view file_name);

}  // namespace varnelo
