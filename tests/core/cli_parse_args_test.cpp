// Reading the command line: the run goes on with the flags, or ends with the
// text, the stream and the status the help, the version and each usage error
// end it with.
#include "cli/parse_args.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "support/help_text.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

const std::string HELP_PLAIN = test::help_plain("vn.exe");

TEST(CliParseArgs, ReadCommandLine) {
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
