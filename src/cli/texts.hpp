#pragma once
// Help, version and usage-error texts as styled pieces, and the whole reading
// of a command line down to either Args or the text that ends the process.

#include <cstdint>
#include <string_view>
#include <variant>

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

enum class OutputStream { Out, Err };

/// Text that ends the process, where it goes and the exit status.
struct ParseExit {
    OutputStream stream;
    int status;
    StyledText text;
};

/// Splits and reads a raw command line (own_path stands in for an empty one).
std::variant<Args, ParseExit> read_command_line(std::u16string_view line,
                                                std::u16string_view own_path);

}  // namespace varnelo
