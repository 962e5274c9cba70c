#pragma once
// Reading the process command line (Windows).

#include "cli/args.hpp"

namespace varnelo {

/// The process command line as Args. Help, version and usage errors write
/// their text and end the process here, with status 0 or 2.
Args parse_args();

}  // namespace varnelo
