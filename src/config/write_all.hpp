#pragma once
// Writing a whole buffer through a writer that may take only part of it.

#include <cstddef>
#include <expected>
#include <functional>
#include <string_view>

#include "log/io_error.hpp"

namespace varnelo {

/// One write call: the count of bytes it took, or its error.
using WriteOnce = std::function<std::expected<std::size_t, IoError>(std::string_view)>;

/// Continues partial writes, repeats interrupted ones; a write that takes
/// nothing ends with the "failed to write whole buffer" error.
StepOutcome write_all(const WriteOnce& write, std::string_view bytes);

}  // namespace varnelo
