#include "win/console_control.hpp"

#include <windows.h>

#include <atomic>

#include "win/os_error.hpp"

namespace varnelo::win {
namespace {

std::atomic<ControlEventHandler> installed{nullptr};

BOOL WINAPI on_control_event(DWORD event) {
    ControlEventHandler handler = installed.load();
    std::optional<int> status = handler ? handler(event) : std::nullopt;
    if (!status) return FALSE;
    // Returning would let the system end the process with its own status;
    // ExitProcess ends it here, the other threads with it.
    ExitProcess(UINT(*status));
}

}  // namespace

StepOutcome handle_console_control(ControlEventHandler handler) {
    installed.store(handler);
    if (!SetConsoleCtrlHandler(on_control_event, TRUE)) return std::unexpected(last_os_error());
    return {};
}

}  // namespace varnelo::win
