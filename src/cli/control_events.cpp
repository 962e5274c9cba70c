#include "cli/control_events.hpp"

#include "cli/exit_status.hpp"

namespace varnelo {
namespace {

struct Row {
    ControlEvent event;
    RunPhase phase;
    ControlExit exit;
};

// Once the work is done an event only dismisses the window: success. Before,
// the run did not reach its end, the one other status of a run; the default
// file is never left half written. Every kind of event alike:
// closing the window is as much a way of stopping as Ctrl+C.
constexpr ControlExit STOPPED{EXIT_FAILED, true};
constexpr ControlExit DISMISSED{EXIT_DONE, false};

constexpr Row ROWS[] = {
    {ControlEvent::CtrlC, RunPhase::Working, STOPPED},
    {ControlEvent::CtrlBreak, RunPhase::Working, STOPPED},
    {ControlEvent::Close, RunPhase::Working, STOPPED},
    {ControlEvent::Logoff, RunPhase::Working, STOPPED},
    {ControlEvent::Shutdown, RunPhase::Working, STOPPED},
    {ControlEvent::CtrlC, RunPhase::Done, DISMISSED},
    {ControlEvent::CtrlBreak, RunPhase::Done, DISMISSED},
    {ControlEvent::Close, RunPhase::Done, DISMISSED},
    {ControlEvent::Logoff, RunPhase::Done, DISMISSED},
    {ControlEvent::Shutdown, RunPhase::Done, DISMISSED},
};

}  // namespace

std::optional<ControlExit> exit_on_control_event(std::uint32_t event, RunPhase phase) {
    for (const Row& row : ROWS)
        if (static_cast<std::uint32_t>(row.event) == event && row.phase == phase) return row.exit;
    return std::nullopt;
}

}  // namespace varnelo
