#pragma once
// The one way the tool starts another program, on the real system.

#include <expected>
#include <string_view>

#include "base/io_error.hpp"
#include "base/started_process.hpp"
#include "process/command_line.hpp"

namespace varnelo {

/// What start_program would hand to process creation: the program searched
/// for on this system and its command line, or the lookup error.
std::expected<LaunchPlan, IoError> plan_program_start(std::string_view program,
                                                      std::string_view argument);

/// Starts `program` with `argument` as its only argument and returns at once,
/// keeping nothing of the process; a lookup or system error otherwise.
std::expected<StartedProcess, IoError> start_program(std::string_view program,
                                                     std::string_view argument);

}  // namespace varnelo
