// Whether the log and the help text are styled, and in which form.
#include "text/styled.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace varnelo {
namespace {

TEST(TextStyled, HelpTextStyledOrNot) {
    using V = std::optional<std::string>;
    struct Case {
        V no_color, clicolor_force, clicolor, term, ci;
        bool terminal;
        bool styled;
    };
    const Case cases[] = {
        // a terminal with nothing set
        {{}, {}, {}, {}, {}, true, true},
        {{}, {}, {}, {}, {}, false, false},
        // NO_COLOR wins over everything once it has a value
        {"1", {}, {}, {}, {}, true, false},
        {"1", "1", {}, {}, {}, true, false},
        {"1", "1", {}, {}, {}, false, false},
        {"", {}, {}, {}, {}, true, true},
        // CLICOLOR_FORCE styles even a pipe, but not when empty
        {{}, "1", {}, {}, {}, false, true},
        {{}, "0", {}, {}, {}, false, true},
        {{}, "", {}, {}, {}, false, false},
        {{}, "1", "0", "dumb", {}, false, true},
        {"", "1", {}, {}, {}, false, true},
        // CLICOLOR=0 turns it off; other values do not turn it on for a pipe
        {{}, {}, "0", {}, {}, true, false},
        {{}, {}, "1", {}, {}, false, false},
        {{}, {}, "00", {}, {}, true, true},
        // a dumb terminal needs CLICOLOR or CI to style
        {{}, {}, {}, "dumb", {}, true, false},
        {{}, {}, {}, "xterm-256color", {}, true, true},
        {{}, {}, {}, "", {}, true, true},
        {{}, {}, {}, "Dumb", {}, true, true},
        {{}, {}, "1", "dumb", {}, true, true},
        {{}, {}, "", "dumb", {}, true, true},
        {{}, {}, {}, "dumb", "true", true, true},
        {{}, {}, {}, "dumb", "", true, true},
        {{}, {}, {}, "dumb", "true", false, false},
    };
    for (const Case& c : cases) {
        StyleEnvironment env{c.no_color, c.clicolor_force, c.clicolor, c.term, c.ci};
        EXPECT_EQ(styling_applies(StyledStream::HelpText, env, c.terminal), c.styled)
            << "NO_COLOR=" << c.no_color.value_or("<unset>")
            << " CLICOLOR_FORCE=" << c.clicolor_force.value_or("<unset>")
            << " CLICOLOR=" << c.clicolor.value_or("<unset>")
            << " TERM=" << c.term.value_or("<unset>") << " CI=" << c.ci.value_or("<unset>")
            << " terminal=" << c.terminal;
    }
}

TEST(TextStyled, RenderingOfStyledText) {
    using enum Rendering;
    struct Case {
        bool styled, console, vt_on;
        std::optional<std::string> term;
        Rendering expected;
    };
    const Case cases[] = {
        {false, true, true, {}, Plain},
        {false, false, false, "xterm", Plain},
        // pipes, files and pseudo-terminals take sequences
        {true, false, false, {}, Ansi},
        {true, true, true, {}, Ansi},
        {true, true, false, "xterm", Ansi},
        {true, true, false, "", Ansi},
        {true, true, false, {}, ConsoleAttributes},
        {true, true, false, "dumb", ConsoleAttributes},
        {true, true, false, "cygwin", ConsoleAttributes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_rendering(c.styled, c.console && !c.vt_on, c.term), c.expected)
            << c.styled << c.console << c.vt_on << " TERM=" << c.term.value_or("<unset>");
    }
}

TEST(TextStyled, LogRendering) {
    using enum Rendering;
    const std::optional<std::string> unset;
    struct Case {
        bool terminal;
        std::optional<std::string> term;
        bool no_color;
        bool refused;
        Rendering expected;
    };
    const Case cases[] = {
        // Not a terminal: never styled, whatever the environment says.
        {false, unset, false, false, Plain},
        {false, "xterm-256color", false, false, Plain},
        {false, unset, false, true, Plain},
        // A terminal that takes ANSI sequences.
        {true, unset, false, false, Ansi},
        {true, "xterm", false, false, Ansi},
        {true, "cygwin", false, false, Ansi},
        {true, "", false, false, Ansi},
        {true, "Dumb", false, false, Ansi},  // the test is case-sensitive
        {true, "dumb", false, false, Plain},
        {true, "dumb", false, true, Plain},
        {true, unset, true, false, Plain},
        {true, "xterm", true, true, Plain},
        // A console that refused ANSI processing.
        {true, unset, false, true, ConsoleAttributes},
        {true, "cygwin", false, true, ConsoleAttributes},
        {true, "xterm", false, true, Ansi},
        {true, "", false, true, Ansi},
    };
    for (const Case& c : cases) {
        StyleEnvironment env;
        env.term = c.term;
        if (c.no_color) env.no_color = "";  // set at all is enough
        EXPECT_EQ(choose_rendering(styling_applies(StyledStream::Log, env, c.terminal), c.refused,
                                   c.term),
                  c.expected)
            << "terminal=" << c.terminal << " TERM=" << c.term.value_or("(unset)")
            << " NO_COLOR=" << c.no_color << " refused=" << c.refused;
    }
}

}  // namespace
}  // namespace varnelo
