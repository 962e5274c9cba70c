#pragma once
// The seam through which the tool starts another program: the store and the
// hand-off take a starter, the run passes the real start (start_program_win.hpp)
// and the tests a stand-in.

#include <expected>
#include <functional>
#include <string_view>

#include "base/io_error.hpp"
#include "base/started_process.hpp"

namespace varnelo {

/// Starts a program with one argument: start_program, or a test's stand-in.
using ProgramStarter =
    std::function<std::expected<StartedProcess, IoError>(std::string_view, std::string_view)>;

}  // namespace varnelo
