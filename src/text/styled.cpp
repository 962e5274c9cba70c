#include "text/styled.hpp"

namespace varnelo {

bool term_names_ansi_terminal(const std::optional<std::string>& term) {
    return term && *term != "dumb" && *term != "cygwin";
}

std::string render_plain(const StyledText& pieces) {
    std::string out;
    for (const StyledPiece& p : pieces) out += p.text;
    return out;
}

std::string render_ansi(const StyledText& pieces) {
    std::string out;
    for (const StyledPiece& p : pieces) {
        if (p.console_attr == 0 && p.ansi.empty()) {
            out += p.text;
            continue;
        }
        out += p.ansi;
        out += p.text;
        out += ANSI_RESET;
    }
    return out;
}

}  // namespace varnelo
