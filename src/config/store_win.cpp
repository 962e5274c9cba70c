#include <optional>

#include "config/config_files_win.hpp"
#include "config/default_config.hpp"
#include "config/store.hpp"
#include "process/start_program.hpp"
#include "win/named_lock.hpp"

namespace varnelo {
namespace {

// Two runs started together (two post-processor calls, a double double-click)
// load one after the other: otherwise the second could back up the first's
// fresh defaults over the user's file. A load takes milliseconds; the wait
// only bounds a stuck holder, after which the run goes on unguarded.
constexpr std::uint32_t LOAD_LOCK_WAIT_MS = 10000;

}  // namespace

std::expected<AppConfig, ConfigLoadError> load_config() {
    // Machine-wide, like the file; a session that may not make global names
    // still keeps its own runs apart.
    win::NamedLock global(L"Global\\brenwick-varnelo-config", LOAD_LOCK_WAIT_MS);
    std::optional<win::NamedLock> local;
    if (!global.held()) local.emplace(L"Local\\brenwick-varnelo-config", LOAD_LOCK_WAIT_MS);
    return load_config(windows_config_files(), [] { return default_config(); });
}

void reset_config() { reset_config(windows_config_files()); }

void open_config() { open_config(start_program); }

}  // namespace varnelo
