#pragma once
// The command's own name and its version, as help, version and usage texts
// show them.

#include <string_view>

#include "varnelo_version.h"

namespace varnelo {

inline constexpr std::string_view COMMAND_NAME = "varnelo";
inline constexpr std::string_view VERSION = VARNELO_VERSION_TEXT;

}  // namespace varnelo
