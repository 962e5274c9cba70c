#pragma once
// Handing the chosen NC program to CIMCO Edit, or to the fallback program
// when CIMCO Edit cannot be started.

#include <expected>
#include <functional>
#include <string_view>

#include "config/app_config.hpp"
#include "base/io_error.hpp"

namespace varnelo {

/// Starts a program with one argument (start_program, or a test's stand-in).
using ProgramStarter =
    std::function<std::expected<StartedProcess, IoError>(std::string_view, std::string_view)>;

/// Starts cimco_path on the path, fallback_program when that fails, and
/// reports every step as log records.
void open_with_fallback(const AppConfig& config, std::string_view nc_path,
                        const ProgramStarter& start);

/// open_with_fallback with start_program (Windows side).
void open_in_editor(const AppConfig& config, std::string_view nc_path);

}  // namespace varnelo
