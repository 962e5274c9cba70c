#pragma once
// Help, version and usage-error texts as styled pieces.

#include <cstdint>
#include <string_view>

#include "cli/args.hpp"
#include "cli/flags.hpp"
#include "text/styled.hpp"

namespace varnelo {

/// The help listing.
StyledText help_text(std::string_view invocation);

/// The version line.
StyledText version_text();

/// The report of a rejected command line.
StyledText usage_error_text(const UsageError& error, std::string_view invocation);

}  // namespace varnelo
