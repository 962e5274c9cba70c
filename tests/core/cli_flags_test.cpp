#include "cli/flags.hpp"

#include <gtest/gtest.h>

#include "cli/words.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

using enum FlagId;
using enum UsageErrorKind;

// The words after the program, split as a command line would be.
ParseOutcome parse(std::u16string_view args) {
    std::vector<std::u16string> words =
        split_command_line(u"varnelo.exe " + std::u16string(args), u"");
    return parse_flags(std::span(words).subspan(1));
}

std::string show(const ParseOutcome& o) {
    if (auto* a = std::get_if<Args>(&o))
        return "Args{" + std::to_string(a->debug) + std::to_string(a->reset) +
               std::to_string(a->config) + "}";
    if (std::holds_alternative<HelpRequested>(o)) return "help";
    if (std::holds_alternative<VersionRequested>(o)) return "version";
    const UsageError& e = std::get<UsageError>(o);
    std::string s = "error kind " + std::to_string(int(e.kind)) + " '" + e.offending + "'";
    if (e.flag) s += " flag " + std::to_string(int(*e.flag));
    if (e.suggestion) s += " tip " + std::to_string(int(*e.suggestion));
    s += " usage";
    for (FlagId f : e.usage) s += " " + std::to_string(int(f));
    return s;
}

struct Case {
    std::u16string args;
    ParseOutcome expected;
};

void check(const Case& c) {
    ParseOutcome got = parse(c.args);
    EXPECT_EQ(got, c.expected) << "args: " << text::utf16_to_utf8_lossy(c.args)
                               << "\n got: " << show(got) << "\nwant: " << show(c.expected);
}

TEST(CliFlags, AcceptedCommandLines) {
    const Args all{true, true, true};
    const Case cases[] = {
        {u"", Args{}},
        {u"-d", Args{true, false, false}},
        {u"--reset", Args{false, true, false}},
        {u"-c", Args{false, false, true}},
        {u"-d -r -c", all},
        {u"-drc", all},
        {u"-cr -d", all},
        {u"--config --debug --reset", all},
        {u"-d --", Args{true, false, false}},
        {u"--", Args{}},
    };
    for (const Case& c : cases) check(c);
}

TEST(CliFlags, HelpAndVersionEndTheParse) {
    const Case cases[] = {
        {u"-h", HelpRequested{}},           {u"--help", HelpRequested{}},
        {u"-d --help", HelpRequested{}},    {u"--help --foo", HelpRequested{}},
        {u"-dh", HelpRequested{}},          {u"-hx", HelpRequested{}},
        {u"-d -h -d", HelpRequested{}},     {u"-V", VersionRequested{}},
        {u"--version", VersionRequested{}}, {u"-Vh", VersionRequested{}},
        {u"-V --help", VersionRequested{}}, {u"-r --version foo", VersionRequested{}},
    };
    for (const Case& c : cases) check(c);
}

TEST(CliFlags, RepeatedFlags) {
    const Case cases[] = {
        {u"-d -d", UsageError{Repeated, "--debug", Debug, {}, {}}},
        {u"-dd", UsageError{Repeated, "--debug", Debug, {}, {}}},
        {u"--debug -d", UsageError{Repeated, "--debug", Debug, {}, {}}},
        {u"-d --debug", UsageError{Repeated, "--debug", Debug, {}, {}}},
        {u"-c -r --config", UsageError{Repeated, "--config", Config, {}, {}}},
        {u"-rdr", UsageError{Repeated, "--reset", Reset, {}, {}}},
        // the repetition decides before a later help request
        {u"-d -d --help", UsageError{Repeated, "--debug", Debug, {}, {}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(CliFlags, UnknownLongFlags) {
    const Case cases[] = {
        {u"--debgu", UsageError{UnknownLong, "--debgu", {}, Debug, {Debug}}},
        {u"--verbose", UsageError{UnknownLong, "--verbose", {}, Version, {Version}}},
        {u"--conf", UsageError{UnknownLong, "--conf", {}, Config, {Config}}},
        {u"--foo", UsageError{UnknownLong, "--foo", {}, {}, {}}},
        {u"--cfg", UsageError{UnknownLong, "--cfg", {}, {}, {}}},
        {u"--Debug", UsageError{UnknownLong, "--Debug", {}, Debug, {Debug}}},
        {u"---debug", UsageError{UnknownLong, "---debug", {}, Debug, {Debug}}},
        // flags met earlier come first in the usage line, then the tip
        {u"-r --debgu", UsageError{UnknownLong, "--debgu", {}, Debug, {Reset, Debug}}},
        {u"-c -d --hepl", UsageError{UnknownLong, "--hepl", {}, Help, {Config, Debug, Help}}},
        {u"-rc --foo", UsageError{UnknownLong, "--foo", {}, {}, {Reset, Config}}},
        // a tip for a flag already met does not name it twice
        {u"-d --debgu", UsageError{UnknownLong, "--debgu", {}, Debug, {Debug}}},
        // the value never shows; the name alone is judged
        {u"--foo=bar", UsageError{UnknownLong, "--foo", {}, {}, {}}},
        {u"--debgu=1", UsageError{UnknownLong, "--debgu", {}, Debug, {Debug}}},
        {u"--=x", UsageError{UnknownLong, "--", {}, {}, {}}},
        {u"--foo --help", UsageError{UnknownLong, "--foo", {}, {}, {}}},
        // equally close to debug and reset: the later one in the list wins
        {u"--debet", UsageError{UnknownLong, "--debet", {}, Reset, {Reset}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(CliFlags, ValueAttachedToAFlag) {
    const Case cases[] = {
        {u"--debug=x", UsageError{ValueAttached, "x", Debug, {}, {Debug}}},
        {u"--debug=", UsageError{ValueAttached, "", Debug, {}, {Debug}}},
        {u"--debug=a=b", UsageError{ValueAttached, "a=b", Debug, {}, {Debug}}},
        {u"-r --config=\"a b\"", UsageError{ValueAttached, "a b", Config, {}, {Reset, Config}}},
        {u"-d --debug=1", UsageError{ValueAttached, "1", Debug, {}, {Debug}}},
        {u"--help=x", UsageError{ValueAttached, "x", Help, {}, {Help}}},
        {u"--version=", UsageError{ValueAttached, "", Version, {}, {Version}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(CliFlags, UnknownShortLettersAndStrayWords) {
    const Case cases[] = {
        {u"-x", UsageError{UnknownShort, "-x", {}, {}, {}}},
        {u"-dx", UsageError{UnknownShort, "-x", {}, {}, {}}},
        {u"-xd", UsageError{UnknownShort, "-x", {}, {}, {}}},
        {u"-D", UsageError{UnknownShort, "-D", {}, {}, {}}},
        {u"-v", UsageError{UnknownShort, "-v", {}, {}, {}}},
        {u"-dä", UsageError{UnknownShort, "-ä", {}, {}, {}}},
        {u"-=", UsageError{UnknownShort, "-=", {}, {}, {}}},
        {u"foo", UsageError{UnexpectedWord, "foo", {}, {}, {}}},
        {u"help", UsageError{UnexpectedWord, "help", {}, {}, {}}},
        {u"-", UsageError{UnexpectedWord, "-", {}, {}, {}}},
        {u"-d foo", UsageError{UnexpectedWord, "foo", {}, {}, {}}},
        {u"\"\"", UsageError{UnexpectedWord, "", {}, {}, {}}},
        {u"-- foo", UsageError{UnexpectedWord, "foo", {}, {}, {}}},
        {u"-- -d", UsageError{UnexpectedWord, "-d", {}, {}, {}}},
        {u"-- --help", UsageError{UnexpectedWord, "--help", {}, {}, {}}},
        {u"-- --", UsageError{UnexpectedWord, "--", {}, {}, {}}},
        {u"-d -- -x", UsageError{UnexpectedWord, "-x", {}, {}, {}}},
        {u"\"a b\" -h", UsageError{UnexpectedWord, "a b", {}, {}, {}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(CliFlags, WordsThatAreNotTextNeverNameAFlag) {
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {u"-d\xD800", UsageError{UnexpectedWord, "-d" + fffd, {}, {}, {}}},
        {u"--debug\xDC00", UsageError{UnexpectedWord, "--debug" + fffd, {}, {}, {}}},
        {u"-r \xD800x\xDBFF", UsageError{UnexpectedWord, fffd + "x" + fffd, {}, {}, {}}},
        {u"--help=\xD800", UsageError{UnexpectedWord, "--help=" + fffd, {}, {}, {}}},
        // a valid pair is text like any other
        {u"-\xD83D\xDE00", UsageError{UnknownShort, "-\xF0\x9F\x98\x80", {}, {}, {}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(CliFlags, Suggestions) {
    const std::pair<std::string_view, std::optional<FlagId>> cases[] = {
        {"debgu", Debug},
        {"verbose", Version},
        {"conf", Config},
        {"rest", Reset},
        {"hlep", Help},
        {"foo", {}},
        {"cfg", {}},
        {"", {}},
        {"debet", Reset},
        // above the threshold for both reset and version: the closer one wins
        {"erst", Reset},
    };
    for (auto [typed, want] : cases) EXPECT_EQ(suggest_long_flag(typed), want) << typed;
}

}  // namespace
}  // namespace varnelo
