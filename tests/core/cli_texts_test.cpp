#include "cli/texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "support/help_text.hpp"

namespace varnelo {
namespace {

using enum FlagId;
using enum UsageErrorKind;

const std::string HELP_PLAIN = test::help_plain("vn.exe");
const std::string HELP_ANSI = test::help_ansi("vn.exe");

TEST(CliTexts, Help) {
    EXPECT_EQ(render_plain(help_text("vn.exe")), HELP_PLAIN);
    EXPECT_EQ(render_ansi(help_text("vn.exe")), HELP_ANSI);
}

TEST(CliTexts, VersionIsPlainAndNamesTheCommand) {
    EXPECT_EQ(render_plain(version_text()), "varnelo 0.1.0\n");
    EXPECT_EQ(render_ansi(version_text()), "varnelo 0.1.0\n");
}

// Each usage error in both forms, as a pipe and as an ANSI terminal show it.
TEST(CliTexts, UsageErrors) {
    const std::string more = "\n\nFor more information, try '--help'.\n";
    const std::string usage_more = "\n\nFor more information, try '\x1b[1m--help\x1b[0m'.\n";
    const std::string error = "\x1b[1m\x1b[31merror:\x1b[0m ";
    struct Case {
        UsageError error;
        std::string_view invocation;
        std::string plain;
        std::string ansi;
    };
    const Case cases[] = {
        {{UnknownLong, "--debgu", {}, Debug, {Reset, Debug}},
         "vn -r",
         "error: unexpected argument '--debgu' found\n"
         "\n"
         "  tip: a similar argument exists: '--debug'\n"
         "\n"
         "Usage: vn -r --reset --debug" +
             more,
         error +
             "unexpected argument '\x1b[33m--debgu\x1b[0m' found\n"
             "\n"
             "  \x1b[32mtip:\x1b[0m a similar argument exists: '\x1b[32m--debug\x1b[0m'\n"
             "\n"
             "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn -r\x1b[0m \x1b[1m--reset\x1b[0m "
             "\x1b[1m--debug\x1b[0m" +
             usage_more},
        {{UnknownLong, "--debgu", {}, Debug, {Debug}},
         "vn",
         "error: unexpected argument '--debgu' found\n"
         "\n"
         "  tip: a similar argument exists: '--debug'\n"
         "\n"
         "Usage: vn --debug" +
             more,
         "\x1b[1m\x1b[31merror:\x1b[0m unexpected argument '\x1b[33m--debgu\x1b[0m' found\n"
         "\n"
         "  \x1b[32mtip:\x1b[0m a similar argument exists: '\x1b[32m--debug\x1b[0m'\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m \x1b[1m--debug\x1b[0m" +
             usage_more},
        {{UnknownLong, "--foo", {}, {}, {}},
         "vn -r",
         "error: unexpected argument '--foo' found\n\nUsage: vn -r [OPTIONS]" + more,
         error +
             "unexpected argument '\x1b[33m--foo\x1b[0m' found\n\n"
             "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn -r\x1b[0m [OPTIONS]" +
             usage_more},
        {{UnknownShort, "-x", {}, {}, {}},
         "vn -r",
         "error: unexpected argument '-x' found\n\nUsage: vn -r [OPTIONS]" + more,
         error +
             "unexpected argument '\x1b[33m-x\x1b[0m' found\n\n"
             "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn -r\x1b[0m [OPTIONS]" +
             usage_more},
        {{UnexpectedWord, "a b", {}, {}, {}},
         "vn -r",
         "error: unexpected argument 'a b' found\n\nUsage: vn -r [OPTIONS]" + more,
         error +
             "unexpected argument '\x1b[33ma b\x1b[0m' found\n\n"
             "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn -r\x1b[0m [OPTIONS]" +
             usage_more},
        {{ValueAttached, "x", Debug, {}, {Debug}},
         "vn -r",
         "error: unexpected value 'x' for '--debug' found; no more were expected\n\n"
         "Usage: vn -r --debug" +
             more,
         error +
             "unexpected value '\x1b[33mx\x1b[0m' for '\x1b[1m--debug\x1b[0m' found; no more "
             "were expected\n\n"
             "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn -r\x1b[0m \x1b[1m--debug\x1b[0m" +
             usage_more},
        {{ValueAttached, "x", Debug, {}, {Debug}},
         "vn",
         "error: unexpected value 'x' for '--debug' found; no more were expected\n\n"
         "Usage: vn --debug" +
             more,
         "\x1b[1m\x1b[31merror:\x1b[0m unexpected value '\x1b[33mx\x1b[0m' for "
         "'\x1b[1m--debug\x1b[0m' found; no more were expected\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m \x1b[1m--debug\x1b[0m" +
             usage_more},
        // nothing to colour between the quotes: no bare pair of sequences
        {{ValueAttached, "", Help, {}, {Config, Help}},
         "vn -r",
         "error: unexpected value '' for '--help' found; no more were expected\n\n"
         "Usage: vn -r --config --help" +
             more,
         error +
             "unexpected value '' for '\x1b[1m--help\x1b[0m' found; no more were expected\n\n"
             "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn -r\x1b[0m \x1b[1m--config\x1b[0m "
             "\x1b[1m--help\x1b[0m" +
             usage_more},
        {{ValueAttached, "", Debug, {}, {Debug}},
         "vn",
         "error: unexpected value '' for '--debug' found; no more were expected\n\n"
         "Usage: vn --debug" +
             more,
         "\x1b[1m\x1b[31merror:\x1b[0m unexpected value '' for "
         "'\x1b[1m--debug\x1b[0m' found; no more were expected\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m \x1b[1m--debug\x1b[0m" +
             usage_more},
        {{Repeated, "--debug", Debug, {}, {}},
         "vn -r",
         "error: the argument '--debug' cannot be used multiple times\n\n"
         "Usage: vn -r [OPTIONS]" +
             more,
         error +
             "the argument '\x1b[33m--debug\x1b[0m' cannot be used multiple times\n\n"
             "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn -r\x1b[0m [OPTIONS]" +
             usage_more},
        {{Repeated, "--debug", Debug, {}, {}},
         "vn",
         "error: the argument '--debug' cannot be used multiple times\n\n"
         "Usage: vn [OPTIONS]" +
             more,
         "\x1b[1m\x1b[31merror:\x1b[0m the argument '\x1b[33m--debug\x1b[0m' cannot be used "
         "multiple times\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m [OPTIONS]" +
             usage_more},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.invocation) + ", " + c.error.offending);
        StyledText text = usage_error_text(c.error, c.invocation);
        EXPECT_EQ(render_plain(text), c.plain);
        EXPECT_EQ(render_ansi(text), c.ansi);
    }
}

// Console attributes carry the same styles as the sequences.
TEST(CliTexts, ConsoleAttributesFollowTheStyles) {
    const std::pair<std::string_view, std::uint16_t> expected[] = {
        {"error:", ATTR_INTENSITY | ATTR_RED},
        {"--debgu", ATTR_RED | ATTR_GREEN},
        {"tip:", ATTR_GREEN},
        {"--debug", ATTR_GREEN},  // the suggested flag
        {"Usage:", ATTR_INTENSITY | ATTR_UNDERSCORE},
        {"vn", ATTR_INTENSITY},
        {"--reset", ATTR_INTENSITY},
        {"--help", ATTR_INTENSITY},
    };
    StyledText text = usage_error_text({UnknownLong, "--debgu", {}, Debug, {Reset, Debug}}, "vn");
    for (auto [piece, attr] : expected) {
        auto it = std::find_if(text.begin(), text.end(),
                               [&](const StyledPiece& p) { return p.text == piece; });
        ASSERT_NE(it, text.end()) << piece;
        EXPECT_EQ(it->console_attr, attr) << piece;
    }
    StyledText all = help_text("vn");
    all.insert(all.end(), text.begin(), text.end());
    for (const StyledPiece& p : all)
        EXPECT_EQ(p.ansi.empty(), p.console_attr == 0) << "piece '" << p.text << "'";
}

}  // namespace
}  // namespace varnelo
