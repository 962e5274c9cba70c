#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "config/config_files_win.hpp"
#include "config/default_config.hpp"
#include "config/store.hpp"
#include "log/debug_description.hpp"
#include "log/log.hpp"
#include "process/start_program.hpp"
#include "win/named_lock.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

// Two runs started together (two post-processor calls, a double double-click)
// load one after the other: otherwise the second could back up the first's
// fresh defaults over the user's file. A load takes milliseconds, and any
// program may hold a mutex of this name; so both names together are waited
// for this long at most, after which the run goes on unguarded.
constexpr std::chrono::milliseconds LOAD_LOCK_WAIT{2000};

// Machine-wide, like the file; a session that may not make global names
// still keeps its own runs apart.
constexpr const char* GLOBAL_LOCK = "Global\\brenwick-varnelo-config";
constexpr const char* LOCAL_LOCK = "Local\\brenwick-varnelo-config";

// What is left of the shared wait, in whole milliseconds.
std::uint32_t ms_left(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                             std::chrono::steady_clock::now());
    return std::uint32_t(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void tell_not_held(const char* name, const win::NamedLock& lock, bool unguarded) {
    LOG_DEBUG(std::string("config lock ") + name + " not held: " + error_text(*lock.failure()) +
              (unguarded ? "; loading unguarded" : ""));
}

}  // namespace

std::expected<AppConfig, ConfigLoadError> load_config() {
    const auto deadline = std::chrono::steady_clock::now() + LOAD_LOCK_WAIT;
    win::NamedLock global(win::to_wide(GLOBAL_LOCK), ms_left(deadline));
    std::optional<win::NamedLock> local;
    if (!global.held()) {
        tell_not_held(GLOBAL_LOCK, global, false);
        local.emplace(win::to_wide(LOCAL_LOCK), ms_left(deadline));
        if (!local->held()) tell_not_held(LOCAL_LOCK, *local, true);
    }
    return load_config(windows_config_files(), [] { return default_config(); });
}

void reset_config() { reset_config(windows_config_files()); }

void open_config() { open_config(start_program); }

}  // namespace varnelo
