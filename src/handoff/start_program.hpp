#pragma once
// The one way the tool starts another program.

#include <expected>
#include <string_view>

#include "base/io_error.hpp"

namespace varnelo {

/// Starts `program` with `argument` as its only argument and returns at once,
/// keeping nothing of the process; a lookup or system error otherwise.
std::expected<StartedProcess, IoError> start_program(std::string_view program,
                                                     std::string_view argument);

}  // namespace varnelo
