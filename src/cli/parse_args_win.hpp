#pragma once
// The process's own command line, and writing the text that ends the run
// when it asks for help or the version, or is rejected.

#include <variant>

#include "cli/args.hpp"
#include "cli/parse_args.hpp"

namespace varnelo {

/// The process command line, read: Args, or the text and status that end the
/// run (help, version, a usage error), which the caller writes and exits with.
std::variant<Args, ParseExit> parse_args();

/// Writes the text to its stream, styled as the stream and the environment
/// allow; a failed write changes nothing.
void write_parse_exit(const ParseExit& exit);

}  // namespace varnelo
