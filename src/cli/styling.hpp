#pragma once
// How help and usage-error text is styled through console attributes. Whether
// it is styled at all, and how, is decided in text/styled.hpp.

#include <cstdint>

#include "text/styled.hpp"

namespace varnelo {

/// Gives pieces that set no colour of their own (bold, underlined) the
/// console's current foreground colour, so they brighten instead of going grey.
StyledText with_console_foreground(StyledText pieces, std::uint16_t saved_attributes);

}  // namespace varnelo
