#pragma once
// Text made of pieces that may carry a style. The same pieces are written
// plain, with ANSI sequences, or through console text attributes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnelo {

// Console text attribute bits, as the Windows console defines them: the one
// vocabulary of the help texts and the log alike.
inline constexpr std::uint16_t ATTR_BLUE = 0x0001;
inline constexpr std::uint16_t ATTR_GREEN = 0x0002;
inline constexpr std::uint16_t ATTR_RED = 0x0004;
inline constexpr std::uint16_t ATTR_INTENSITY = 0x0008;
inline constexpr std::uint16_t ATTR_COLOUR_BITS = 0x0007;
inline constexpr std::uint16_t ATTR_UNDERSCORE = 0x8000;

/// How styled text reaches a stream: no styling, ANSI sequences, or console
/// text attributes.
enum class Rendering { Plain, Ansi, ConsoleAttributes };

/// Whose text a stream carries: the log's records or the help and usage texts.
/// The two follow colour rules of their own (see styling_applies).
enum class StyledStream { Log, HelpText };

/// The environment variables that decide styling; nothing means unset.
struct StyleEnvironment {
    std::optional<std::string> no_color;
    std::optional<std::string> clicolor_force;
    std::optional<std::string> clicolor;
    std::optional<std::string> term;
    std::optional<std::string> ci;
};

/// True when text written to a stream should carry its styles, by the rule of
/// the text it carries (`whose`). The log reads only NO_COLOR and TERM.
bool styling_applies(StyledStream whose, const StyleEnvironment& env, bool stream_is_terminal);

/// How styled text is written: ANSI unless the stream is a console that
/// refused virtual-terminal processing and TERM names no ANSI terminal
/// (unset, "dumb" or "cygwin"); such a TERM on a refusing console means a
/// terminal emulator in between reads the sequences.
Rendering choose_rendering(bool styled, bool console_refused_ansi,
                           const std::optional<std::string>& term);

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

/// Writes the pieces as `rendering` says: plain or ANSI text in one piece
/// through `write_text(std::string)`, console attributes through
/// `write_attributed(const StyledText&)`. Returns what the write returned.
template <class WriteText, class WriteAttributed>
auto write_rendered(Rendering rendering, const StyledText& pieces, WriteText&& write_text,
                    WriteAttributed&& write_attributed) {
    switch (rendering) {
        case Rendering::Plain:
            return write_text(render_plain(pieces));
        case Rendering::Ansi:
            return write_text(render_ansi(pieces));
        case Rendering::ConsoleAttributes:
            break;
    }
    return write_attributed(pieces);
}

}  // namespace varnelo
