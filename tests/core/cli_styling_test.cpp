#include "cli/styling.hpp"

#include <gtest/gtest.h>

#include "cli/texts.hpp"

namespace varnelo {
namespace {

TEST(CliStyling, Decision) {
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

TEST(CliStyling, Rendering) {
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

TEST(CliStyling, ColourlessStylesTakeTheConsoleForeground) {
    const std::uint16_t grey_on_blue = 0x0017;  // white-ish (7) on blue background (0x10)
    StyledText text{{"", 0, "plain"},
                    {"\x1b[1m", ATTR_INTENSITY, "bold"},
                    {"\x1b[1m\x1b[4m", ATTR_INTENSITY | ATTR_UNDERSCORE, "heading"},
                    {"\x1b[32m", ATTR_GREEN, "green"},
                    {"\x1b[1m\x1b[31m", ATTR_INTENSITY | ATTR_RED, "error"}};
    StyledText got = with_console_foreground(text, grey_on_blue);
    const std::uint16_t expected[] = {0, 0x0F, 0x800F, ATTR_GREEN, ATTR_INTENSITY | ATTR_RED};
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].console_attr, expected[i]) << got[i].text;
        EXPECT_EQ(got[i].text, text[i].text);
    }
}

}  // namespace
}  // namespace varnelo
