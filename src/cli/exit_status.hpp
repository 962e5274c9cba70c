#pragma once
// The statuses a run of the tool ends with, each named once.

namespace varnelo {

/// The run reached its end, whatever it found; help and version too.
inline constexpr int EXIT_DONE = 0;

/// The run did not reach its end: the configuration could not be loaded, a
/// console control event stopped it, or it failed (out of memory, say).
inline constexpr int EXIT_FAILED = 1;

/// The command line was rejected; its usage error is on standard error.
inline constexpr int EXIT_USAGE = 2;

}  // namespace varnelo
