// The run driver: one run of the tool from the command line to the exit status.

#include <atomic>
#include <cstdint>
#include <expected>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "cli/control_events.hpp"
#include "cli/exit_status.hpp"
#include "cli/parse_args_win.hpp"
#include "config/config_write_guard.hpp"
#include "config/store_win.hpp"
#include "handoff/discovery_win.hpp"
#include "handoff/editor_launch_win.hpp"
#include "log/stdout_log_win.hpp"
#include "win/console_control.hpp"
#include "win/std_streams.hpp"

namespace varnelo {
namespace {

std::atomic<RunPhase> run_phase{RunPhase::Working};

// Ctrl+C, Ctrl+Break or a closed window, on a thread the system starts: the
// process ends with status 0 once the work is done, 1 before, and never in
// the middle of writing config.yml.
std::optional<int> end_on_control_event(std::uint32_t event) {
    std::optional<ControlExit> exit = exit_on_control_event(event, run_phase.load());
    if (!exit) return std::nullopt;
    // Never let go: the process ends holding it, so no write starts after.
    if (exit->after_config_write) config_write_guard().lock();
    return exit->status;
}

// Tells the user the window may be closed, then holds it open until Enter.
void closing_prompt() {
    write_to_log_output("\nДанное окно можно закрыть.");
    flush_log_output();
    win::wait_for_one_byte_of_input();
}

int run() {
    // Help, version and a rejected command line end the run with their text.
    const std::variant<Args, ParseExit> parsed = parse_args();
    if (const ParseExit* exit = std::get_if<ParseExit>(&parsed)) {
        write_parse_exit(*exit);
        return exit->status;
    }
    const Args& args = std::get<Args>(parsed);
    init_logger(args.debug);

    // The maintenance actions run before the load result is looked at, so a
    // broken file can still be reset or opened for repair.
    const std::expected<AppConfig, ConfigLoadError> loaded = load_config();
    if (args.reset) reset_config();
    if (args.config) open_config();
    if (!loaded) {
        win::write_stderr("Error: " + loaded.error().message + "\n");
        return EXIT_FAILED;
    }

    // The settings as read before any reset: a reset takes effect next run.
    const AppConfig& config = *loaded;
    if (std::optional<NcCandidate> latest =
            find_latest_nc_program(config.output_path, config.support_extensions)) {
        open_in_editor(config.cimco_path, config.fallback_program, latest->path);
    }
    run_phase.store(RunPhase::Done);
    if (!config.autoclose) closing_prompt();
    return EXIT_DONE;
}

}  // namespace
}  // namespace varnelo

int main() {
    // First of all, so that no event ends the process with a status of the
    // system's own (STATUS_CONTROL_C_EXIT).
    varnelo::win::handle_console_control(varnelo::end_on_control_event);
    // Nothing may end the process with an exception: a failed allocation (a
    // machine out of memory) ends the run as failed, like a load error.
    try {
        return varnelo::run();
    } catch (const std::bad_alloc&) {
        varnelo::win::write_stderr("Error: out of memory\n");
    } catch (...) {
        varnelo::win::write_stderr("Error: internal failure\n");
    }
    return varnelo::EXIT_FAILED;
}
