#include <windows.h>

#include "cli/control_events.hpp"

namespace varnelo {

// The run is handed the system's number for an event; each must be its own.
static_assert(std::uint32_t(ControlEvent::CtrlC) == CTRL_C_EVENT);
static_assert(std::uint32_t(ControlEvent::CtrlBreak) == CTRL_BREAK_EVENT);
static_assert(std::uint32_t(ControlEvent::Close) == CTRL_CLOSE_EVENT);
static_assert(std::uint32_t(ControlEvent::Logoff) == CTRL_LOGOFF_EVENT);
static_assert(std::uint32_t(ControlEvent::Shutdown) == CTRL_SHUTDOWN_EVENT);

}  // namespace varnelo
