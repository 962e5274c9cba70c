// The run driver: one run of the tool from the command line to the exit status.

#include <expected>
#include <new>
#include <string>

#include "cli/parse_args.hpp"
#include "config/store.hpp"
#include "handoff/discovery.hpp"
#include "handoff/editor_launch.hpp"
#include "log/console_log.hpp"
#include "win/std_streams.hpp"

namespace varnelo {
namespace {

constexpr int EXIT_CONFIG_ERROR = 1;

// Tells the user the window may be closed, then holds it open until Enter.
void closing_prompt() {
    write_to_log_output("\nДанное окно можно закрыть.");
    flush_log_output();
    win::wait_for_one_byte_of_input();
}

int run() {
    // Help, version and a rejected command line end the process in here.
    const Args args = parse_args();
    init_logger(args.debug);

    // The maintenance actions run before the load result is looked at, so a
    // broken file can still be reset or opened for repair.
    const std::expected<AppConfig, ConfigLoadError> loaded = load_config();
    if (args.reset) reset_config();
    if (args.config) open_config();
    if (!loaded) {
        win::write_stderr("Error: " + loaded.error().message + "\n");
        return EXIT_CONFIG_ERROR;
    }

    // The settings as read before any reset: a reset takes effect next run.
    const AppConfig& config = *loaded;
    if (std::optional<NcCandidate> latest =
            find_latest_nc_program(config.output_path, config.support_extensions)) {
        open_in_editor(config.cimco_path, config.fallback_program, latest->path);
    }
    if (!config.autoclose) closing_prompt();
    return 0;
}

}  // namespace
}  // namespace varnelo

int main() {
    // Nothing may end the process with an exception: a failed allocation (a
    // machine out of memory) ends the run like any other load error.
    try {
        return varnelo::run();
    } catch (const std::bad_alloc&) {
        varnelo::win::write_stderr("Error: out of memory\n");
    } catch (...) {
        varnelo::win::write_stderr("Error: internal failure\n");
    }
    return varnelo::EXIT_CONFIG_ERROR;
}
