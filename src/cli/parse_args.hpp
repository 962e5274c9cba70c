#pragma once
// Reading a command line down to either Args or the text that ends the
// process.

#include <string_view>
#include <variant>

#include "cli/args.hpp"
#include "text/styled.hpp"

namespace varnelo {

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
