#pragma once
// Whether help and usage-error text is styled on a stream, and how.

#include <cstdint>
#include <optional>
#include <string>

#include "text/styled.hpp"

namespace varnelo {

/// The environment variables that decide styling; nothing means unset.
struct StyleEnvironment {
    std::optional<std::string> no_color;
    std::optional<std::string> clicolor_force;
    std::optional<std::string> clicolor;
    std::optional<std::string> term;
    std::optional<std::string> ci;
};

/// True when text written to the stream should carry its styles.
bool styling_applies(const StyleEnvironment& env, bool stream_is_terminal);

/// How styled text is written: ANSI unless the stream is a console that
/// refused virtual-terminal processing and TERM names no ANSI terminal.
Rendering choose_rendering(bool styled, bool stream_is_console, bool virtual_terminal_on,
                           const std::optional<std::string>& term);

/// Gives pieces that set no colour of their own (bold, underlined) the
/// console's current foreground colour, so they brighten instead of going grey.
StyledText with_console_foreground(StyledText pieces, std::uint16_t saved_attributes);

}  // namespace varnelo
