#pragma once
// Console control events: Ctrl+C, Ctrl+Break, the console window closed,
// logoff and shutdown.

#include <cstdint>
#include <optional>

#include "base/io_error.hpp"

namespace varnelo::win {

/// Decides how the process ends on a console control event, given the
/// system's code for it: the exit status, or nothing to leave the event to
/// the next handler (the system's default one at last).
using ControlEventHandler = std::optional<int> (*)(std::uint32_t event);

/// Has `handler` decide every console control event, on the thread the
/// system starts for it; the process then ends there with the status given.
/// One handler per process.
StepOutcome handle_console_control(ControlEventHandler handler);

}  // namespace varnelo::win
