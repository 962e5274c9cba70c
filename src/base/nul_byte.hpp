#pragma once
// The system reads a text it is handed only up to its first NUL byte, so a
// path or argument holding one would silently name or pass something else.
// Such a text is refused before it gets there, always with the same error.

#include <initializer_list>
#include <string_view>

#include "base/io_error.hpp"

namespace varnelo {

/// An InvalidInput error when any of the texts holds a NUL byte.
StepOutcome refuse_nul_bytes(std::initializer_list<std::string_view> texts);

}  // namespace varnelo
