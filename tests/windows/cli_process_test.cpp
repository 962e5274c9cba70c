// Whole-process runs of varnelo.exe for the command lines that end the
// process before a run starts: help, version and rejected command lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/files.hpp"
#include "support/help_text.hpp"
#include "support/process.hpp"

namespace varnelo::test {
namespace {

using Env = std::vector<std::pair<std::wstring, std::optional<std::wstring>>>;

const std::string MORE = "\n\nFor more information, try '--help'.\n";

struct Case {
    const char* what;
    std::wstring command_line;  // the first word is what the program sees as its name
    Env env;
    DWORD status;
    std::string out;
    std::string err;
};

// Styling variables the test's own environment may carry are cleared first.
Env clean_env(Env extra) {
    Env env{{L"NO_COLOR", std::nullopt},
            {L"CLICOLOR_FORCE", std::nullopt},
            {L"CLICOLOR", std::nullopt},
            {L"TERM", std::nullopt},
            {L"CI", std::nullopt}};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

void run_case(const Case& c) {
    clean_config_dir();
    ProcessOptions o;
    o.application = build_file(L"varnelo.exe");
    o.command_line = c.command_line;
    o.env = clean_env(c.env);
    ProcessResult r = run_process(o);
    EXPECT_FALSE(r.timed_out) << c.what;
    EXPECT_EQ(r.exit_code, c.status) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_FALSE(path_exists(CONFIG_DIR_W)) << c.what;
}

TEST(CliProcess, HelpAndVersion) {
    const std::string help = help_plain("varnelo.exe");
    const Case cases[] = {
        {"short help", varnelo_command(L"-h"), {}, 0, help, ""},
        {"long help", varnelo_command(L"--help"), {}, 0, help, ""},
        {"help after a flag", varnelo_command(L"-d --help"), {}, 0, help, ""},
        {"help before a bad flag", varnelo_command(L"--help --foo"), {}, 0, help, ""},
        {"help in a cluster", varnelo_command(L"-rh"), {}, 0, help, ""},
        {"bare name", L"vn -h", {}, 0, help_plain("vn"), ""},
        {"mixed separators", L"C:\\x/tools\\Prog.EXE -h", {}, 0, help_plain("Prog.EXE"), ""},
        {"quoted path",
         L"\"C:\\Program Files\\Brenwick\\v n.exe\" -h",
         {},
         0,
         help_plain("v n.exe"),
         ""},
        {"no name at all", L"\"\" --help", {}, 0, help_plain("varnelo"), ""},
        {"short version", varnelo_command(L"-V"), {}, 0, "varnelo 0.1.0\n", ""},
        {"long version", varnelo_command(L"--version"), {}, 0, "varnelo 0.1.0\n", ""},
        {"version under another name", L"other.exe -V", {}, 0, "varnelo 0.1.0\n", ""},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(CliProcess, UsageErrors) {
    const Case cases[] = {
        {"tip",
         varnelo_command(L"--debgu"),
         {},
         2,
         "",
         "error: unexpected argument '--debgu' found\n"
         "\n"
         "  tip: a similar argument exists: '--debug'\n"
         "\n"
         "Usage: varnelo.exe --debug" +
             MORE},
        {"tip after flags, quotes removed",
         L"vn \"-r\" \"--de\"bgu",
         {},
         2,
         "",
         "error: unexpected argument '--debgu' found\n"
         "\n"
         "  tip: a similar argument exists: '--debug'\n"
         "\n"
         "Usage: vn --reset --debug" +
             MORE},
        {"repeated short",
         varnelo_command(L"-d -d"),
         {},
         2,
         "",
         "error: the argument '--debug' cannot be used multiple times\n"
         "\n"
         "Usage: varnelo.exe [OPTIONS]" +
             MORE},
        {"repeated in a cluster",
         varnelo_command(L"-cc"),
         {},
         2,
         "",
         "error: the argument '--config' cannot be used multiple times\n"
         "\n"
         "Usage: varnelo.exe [OPTIONS]" +
             MORE},
        {"repeated long after short",
         varnelo_command(L"-r --reset"),
         {},
         2,
         "",
         "error: the argument '--reset' cannot be used multiple times\n"
         "\n"
         "Usage: varnelo.exe [OPTIONS]" +
             MORE},
        {"help with a value",
         varnelo_command(L"--help=x"),
         {},
         2,
         "",
         "error: unexpected value 'x' for '--help' found; no more were expected\n"
         "\n"
         "Usage: varnelo.exe --help" +
             MORE},
        {"empty value",
         varnelo_command(L"--debug="),
         {},
         2,
         "",
         "error: unexpected value '' for '--debug' found; no more were expected\n"
         "\n"
         "Usage: varnelo.exe --debug" +
             MORE},
        {"unknown letter",
         varnelo_command(L"-dx"),
         {},
         2,
         "",
         "error: unexpected argument '-x' found\n\nUsage: varnelo.exe [OPTIONS]" + MORE},
        {"stray word",
         varnelo_command(L"-d foo"),
         {},
         2,
         "",
         "error: unexpected argument 'foo' found\n\nUsage: varnelo.exe [OPTIONS]" + MORE},
        {"after --",
         varnelo_command(L"-- --help"),
         {},
         2,
         "",
         "error: unexpected argument '--help' found\n\nUsage: varnelo.exe [OPTIONS]" + MORE},
        {"not text",
         varnelo_command(L"-d \xD800x"),
         {},
         2,
         "",
         "error: unexpected argument '\xEF\xBF\xBDx' found\n\nUsage: varnelo.exe [OPTIONS]" + MORE},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(CliProcess, StylingOnPipes) {
    const std::string repeated_ansi =
        "\x1b[1m\x1b[31merror:\x1b[0m the argument '\x1b[33m--debug\x1b[0m' cannot be used "
        "multiple times\n"
        "\n"
        "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1mvn\x1b[0m [OPTIONS]\n"
        "\n"
        "For more information, try '\x1b[1m--help\x1b[0m'.\n";
    const std::string repeated_plain =
        "error: the argument '--debug' cannot be used multiple times\n\nUsage: vn [OPTIONS]" + MORE;
    const Env force{{L"CLICOLOR_FORCE", L"1"}};
    const Case cases[] = {
        // a pipe is no terminal: plain, whatever TERM says
        {"pipe", L"vn -h", {}, 0, help_plain("vn"), ""},
        {"pipe with TERM",
         L"vn -h",
         {{L"TERM", L"xterm-256color"}, {L"CLICOLOR", L"1"}},
         0,
         help_plain("vn"),
         ""},
        {"empty force", L"vn -h", {{L"CLICOLOR_FORCE", L""}}, 0, help_plain("vn"), ""},
        {"forced help", L"vn -h", force, 0, help_ansi("vn"), ""},
        {"forced error", L"vn -dd", force, 2, "", repeated_ansi},
        {"forced, NO_COLOR",
         L"vn -dd",
         {{L"CLICOLOR_FORCE", L"1"}, {L"NO_COLOR", L"1"}},
         2,
         "",
         repeated_plain},
        {"forced, empty NO_COLOR",
         L"vn -dd",
         {{L"CLICOLOR_FORCE", L"1"}, {L"NO_COLOR", L""}},
         2,
         "",
         repeated_ansi},
        {"forced version stays plain", L"vn -V", force, 0, "varnelo 0.1.0\n", ""},
    };
    for (const Case& c : cases) run_case(c);
}

}  // namespace
}  // namespace varnelo::test
