#pragma once
// What a console control event (Ctrl+C, Ctrl+Break, the window closed, the
// user logging off, the system shutting down) ends a run with.

#include <cstdint>
#include <optional>

namespace varnelo {

/// The console control events, numbered as the system hands them over.
enum class ControlEvent : std::uint32_t {
    CtrlC = 0,
    CtrlBreak = 1,
    Close = 2,
    Logoff = 5,
    Shutdown = 6,
};

/// Where the run is when an event comes.
enum class RunPhase {
    Working,  ///< loading, the maintenance actions, the hand-off
    Done,     ///< the work is done: at the closing prompt, or on the way out
};

/// How the process ends on an event.
struct ControlExit {
    int status = 0;
    /// A write of config.yml under way is let finish first, and none starts.
    bool after_config_write = false;
};

/// The end an event makes in a phase; nothing for a code that is not one of
/// the events, which is left to the next handler.
std::optional<ControlExit> exit_on_control_event(std::uint32_t event, RunPhase phase);

}  // namespace varnelo
