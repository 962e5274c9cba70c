#include "cli/texts.hpp"

#include <gtest/gtest.h>

#include "cli/parse_args.hpp"
#include "support/help_text.hpp"
#include "text/utf.hpp"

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

TEST(CliTexts, UsageErrorsPlain) {
    const std::string more = "\n\nFor more information, try '--help'.\n";
    struct Case {
        UsageError error;
        std::string text;
    };
    const Case cases[] = {
        {{UnknownLong, "--debgu", {}, Debug, {Reset, Debug}},
         "error: unexpected argument '--debgu' found\n"
         "\n"
         "  tip: a similar argument exists: '--debug'\n"
         "\n"
         "Usage: vn -r --reset --debug" +
             more},
        {{UnknownLong, "--foo", {}, {}, {}},
         "error: unexpected argument '--foo' found\n\nUsage: vn -r [OPTIONS]" + more},
        {{UnknownShort, "-x", {}, {}, {}},
         "error: unexpected argument '-x' found\n\nUsage: vn -r [OPTIONS]" + more},
        {{UnexpectedWord, "a b", {}, {}, {}},
         "error: unexpected argument 'a b' found\n\nUsage: vn -r [OPTIONS]" + more},
        {{ValueAttached, "x", Debug, {}, {Debug}},
         "error: unexpected value 'x' for '--debug' found; no more were expected\n\n"
         "Usage: vn -r --debug" +
             more},
        {{ValueAttached, "", Help, {}, {Config, Help}},
         "error: unexpected value '' for '--help' found; no more were expected\n\n"
         "Usage: vn -r --config --help" +
             more},
        {{Repeated, "--debug", Debug, {}, {}},
         "error: the argument '--debug' cannot be used multiple times\n\n"
         "Usage: vn -r [OPTIONS]" +
             more},
    };
    for (const Case& c : cases) EXPECT_EQ(render_plain(usage_error_text(c.error, "vn -r")), c.text);
}

TEST(CliTexts, UsageErrorsStyled) {
    const std::string usage_more = "\n\nFor more information, try '\x1b[1m--help\x1b[0m'.\n";
    struct Case {
        UsageError error;
        std::string text;
    };
    const Case cases[] = {
        {{UnknownLong, "--debgu", {}, Debug, {Debug}},
         "\x1b[1m\x1b[31merror:\x1b[0m unexpected argument '\x1b[33m--debgu\x1b[0m' found\n"
         "\n"
         "  \x1b[32mtip:\x1b[0m a similar argument exists: '\x1b[32m--debug\x1b[0m'\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m \x1b[1m--debug\x1b[0m" +
             usage_more},
        {{ValueAttached, "x", Debug, {}, {Debug}},
         "\x1b[1m\x1b[31merror:\x1b[0m unexpected value '\x1b[33mx\x1b[0m' for "
         "'\x1b[1m--debug\x1b[0m' found; no more were expected\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m \x1b[1m--debug\x1b[0m" +
             usage_more},
        // nothing to colour between the quotes: no bare pair of sequences
        {{ValueAttached, "", Debug, {}, {Debug}},
         "\x1b[1m\x1b[31merror:\x1b[0m unexpected value '' for "
         "'\x1b[1m--debug\x1b[0m' found; no more were expected\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m \x1b[1m--debug\x1b[0m" +
             usage_more},
        {{Repeated, "--debug", Debug, {}, {}},
         "\x1b[1m\x1b[31merror:\x1b[0m the argument '\x1b[33m--debug\x1b[0m' cannot be used "
         "multiple times\n"
         "\n"
         "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m [OPTIONS]" +
             usage_more},
    };
    for (const Case& c : cases) EXPECT_EQ(render_ansi(usage_error_text(c.error, "vn")), c.text);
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

TEST(CliTexts, ReadCommandLine) {
    struct Case {
        std::u16string line;
        std::optional<OutputStream> stream;  // nothing: the run goes on
        int status;
        std::string text;
    };
    const std::string more = "\n\nFor more information, try '--help'.\n";
    const Case cases[] = {
        {u"", {}, 0, ""},
        {u"vn -d -c", {}, 0, ""},
        {u"\"C:\\Program Files\\x\\vn.exe\" -h", OutputStream::Out, 0, HELP_PLAIN},
        {u"\"C:\\Program Files\\x\\vn.exe\" --help", OutputStream::Out, 0, HELP_PLAIN},
        {u"C:\\x\\other.exe -V", OutputStream::Out, 0, "varnelo 0.1.0\n"},
        {u"vn.exe --debgu", OutputStream::Err, 2,
         "error: unexpected argument '--debgu' found\n\n"
         "  tip: a similar argument exists: '--debug'\n\nUsage: vn.exe --debug" +
             more},
        {u"vn.exe -dd", OutputStream::Err, 2,
         "error: the argument '--debug' cannot be used multiple times\n\n"
         "Usage: vn.exe [OPTIONS]" +
             more},
        {u"   x", OutputStream::Err, 2,
         "error: unexpected argument 'x' found\n\nUsage: varnelo [OPTIONS]" + more},
    };
    for (const Case& c : cases) {
        auto got = read_command_line(c.line, u"C:\\own\\varnelo.exe");
        const std::string line = text::utf16_to_utf8_lossy(c.line);
        if (!c.stream) {
            EXPECT_TRUE(std::holds_alternative<Args>(got)) << line;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ParseExit>(got)) << line;
        const ParseExit& exit = std::get<ParseExit>(got);
        EXPECT_EQ(exit.stream, *c.stream) << line;
        EXPECT_EQ(exit.status, c.status) << line;
        EXPECT_EQ(render_plain(exit.text), c.text) << line;
    }
    EXPECT_EQ(std::get<Args>(read_command_line(u"vn -d -c", u"")), (Args{true, false, true}));
}

}  // namespace
}  // namespace varnelo
