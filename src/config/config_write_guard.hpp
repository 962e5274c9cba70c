#pragma once
// The guard around writing config.yml: a process that is made to end early
// (a console control event) waits for a write under way and starts none.

#include <mutex>

namespace varnelo {

/// Held by the writer of config.yml from creating its new file to renaming
/// and closing it; taken for good by a process about to end.
std::mutex& config_write_guard();

}  // namespace varnelo
