#include "cli/styling.hpp"

namespace varnelo {

StyledText with_console_foreground(StyledText pieces, std::uint16_t saved_attributes) {
    for (StyledPiece& p : pieces) {
        if (p.console_attr != 0 && (p.console_attr & ATTR_COLOUR_BITS) == 0)
            p.console_attr |= saved_attributes & ATTR_COLOUR_BITS;
    }
    return pieces;
}

}  // namespace varnelo
