#pragma once
// Handing the chosen NC program to CIMCO Edit, or to the fallback program
// when CIMCO Edit cannot be started.

#include <string_view>

#include "process/program_starter.hpp"

namespace varnelo {

/// Starts CIMCO Edit on the path, the fallback program when that fails, and
/// reports every step as log records.
void open_with_fallback(std::string_view cimco_path, std::string_view fallback_program,
                        std::string_view nc_path, const ProgramStarter& start);

}  // namespace varnelo
