#pragma once
// The process's environment variables.

#include <optional>
#include <string>
#include <string_view>

namespace varnelo::win {

/// An environment variable as UTF-8; nothing when unset, empty when set empty.
std::optional<std::string> environment_variable(std::wstring_view name);

}  // namespace varnelo::win
