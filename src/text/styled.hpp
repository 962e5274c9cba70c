#pragma once
// Text made of pieces that may carry a style. The same pieces are written
// plain, with ANSI sequences, or through console text attributes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnelo {

/// One piece of output text; a piece with console_attr 0 is unstyled.
struct StyledPiece {
    std::string_view ansi;       ///< sequences written before the text
    std::uint16_t console_attr;  ///< foreground colour/intensity bits (and flags)
    std::string text;
};

using StyledText = std::vector<StyledPiece>;

inline constexpr std::string_view ANSI_RESET = "\x1b[0m";

/// The text alone.
std::string render_plain(const StyledText& pieces);

/// Each styled piece as its sequences, its text and a reset.
std::string render_ansi(const StyledText& pieces);

}  // namespace varnelo
