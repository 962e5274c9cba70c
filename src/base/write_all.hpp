#pragma once
// Writing a whole buffer through a writer that may take only part of it.

#include <cstddef>
#include <expected>
#include <functional>
#include <string_view>

#include "base/io_error.hpp"

namespace varnelo {

/// One write call: the count of bytes it took, or its error.
using WriteOnce = std::function<std::expected<std::size_t, IoError>(std::string_view)>;

/// How often one write_all call repeats an interrupted write, all repeats of
/// the call counted together: a writer that is always interrupted must not
/// hold the run forever.
inline constexpr int MAX_INTERRUPTED_REPEATS = 8;

/// Continues partial writes and repeats interrupted ones, up to
/// MAX_INTERRUPTED_REPEATS times in all (a successful write in between does
/// not reset the count); the next interruption is returned as it is. A write
/// that takes nothing ends with the "failed to write whole buffer" error.
StepOutcome write_all(const WriteOnce& write, std::string_view bytes);

}  // namespace varnelo
