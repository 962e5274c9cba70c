#include "cli/styling.hpp"

#include "cli/texts.hpp"

namespace varnelo {
namespace {

bool non_empty(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

bool styling_applies(const StyleEnvironment& env, bool stream_is_terminal) {
    if (non_empty(env.no_color)) return false;
    if (non_empty(env.clicolor_force)) return true;
    if (env.clicolor == "0") return false;
    if (!stream_is_terminal) return false;
    return !env.term || *env.term != "dumb" || env.clicolor || env.ci;
}

Rendering choose_rendering(bool styled, bool stream_is_console, bool virtual_terminal_on,
                           const std::optional<std::string>& term) {
    if (!styled) return Rendering::Plain;
    // Pipes and pseudo-terminals take sequences; only a console has attributes.
    if (!stream_is_console || virtual_terminal_on) return Rendering::Ansi;
    if (term_names_ansi_terminal(term)) return Rendering::Ansi;
    return Rendering::ConsoleAttributes;
}

StyledText with_console_foreground(StyledText pieces, std::uint16_t saved_attributes) {
    for (StyledPiece& p : pieces) {
        if (p.console_attr != 0 && (p.console_attr & ATTR_COLOUR_BITS) == 0)
            p.console_attr |= saved_attributes & ATTR_COLOUR_BITS;
    }
    return pieces;
}

}  // namespace varnelo
