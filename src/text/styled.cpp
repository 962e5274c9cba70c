#include "text/styled.hpp"

namespace varnelo {
namespace {

bool non_empty(const std::optional<std::string>& v) { return v && !v->empty(); }

// A terminal that shows no styles; the name is compared exactly.
bool term_is_dumb(const std::optional<std::string>& term) { return term == "dumb"; }

bool term_names_ansi_terminal(const std::optional<std::string>& term) {
    return term && !term_is_dumb(term) && *term != "cygwin";
}

}  // namespace

// The two rules are both fixed behaviours of the tool, and users rely on
// each: the log is the run's report, which any NO_COLOR (an empty one too)
// or TERM=dumb turns plain, and which nothing forces into colour; the help
// and usage texts follow the command-line colour conventions, where NO_COLOR
// counts only with a value, CLICOLOR_FORCE styles even a pipe, CLICOLOR=0
// turns styling off, and CLICOLOR or CI keep it on a dumb terminal.
bool styling_applies(StyledStream whose, const StyleEnvironment& env, bool stream_is_terminal) {
    if (whose == StyledStream::Log)
        return stream_is_terminal && !term_is_dumb(env.term) && !env.no_color;
    if (non_empty(env.no_color)) return false;
    if (non_empty(env.clicolor_force)) return true;
    if (env.clicolor == "0") return false;
    if (!stream_is_terminal) return false;
    return !term_is_dumb(env.term) || env.clicolor || env.ci;
}

Rendering choose_rendering(bool styled, bool console_refused_ansi,
                           const std::optional<std::string>& term) {
    if (!styled) return Rendering::Plain;
    // Pipes and pseudo-terminals take sequences; only a console has attributes.
    if (!console_refused_ansi) return Rendering::Ansi;
    if (term_names_ansi_terminal(term)) return Rendering::Ansi;
    return Rendering::ConsoleAttributes;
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
