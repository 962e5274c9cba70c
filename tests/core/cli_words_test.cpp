#include "cli/words.hpp"

#include <gtest/gtest.h>

#include "text/utf.hpp"

namespace varnelo {
namespace {

std::string show(const std::vector<std::u16string>& words) {
    std::string out;
    for (const auto& w : words) out += "[" + text::utf16_to_utf8_lossy(w) + "]";
    return out;
}

TEST(CliWords, SplitsLikeTheCRuntime) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> words;
    };
    const Case cases[] = {
        {u"prog", {u"prog"}},
        {u"prog -d -r", {u"prog", u"-d", u"-r"}},
        {u"prog\t-d\t\t-r  ", {u"prog", u"-d", u"-r"}},
        {u"prog   ", {u"prog"}},
        // program word: quotes toggle, backslashes stay, even before a quote
        {u"\"C:\\Program Files\\v.exe\" -d", {u"C:\\Program Files\\v.exe", u"-d"}},
        {u"C:\\a\"b c\"d.exe x", {u"C:\\ab cd.exe", u"x"}},
        {u"p\\\" x\" y", {u"p\\ x", u"y"}},
        {u"\"p\"\"q\" r", {u"pq", u"r"}},
        // quoting in later words
        {u"p \"a b\" c", {u"p", u"a b", u"c"}},
        {u"p a\"b c\"d", {u"p", u"ab cd"}},
        {u"p \"a\"\"b\"", {u"p", u"a\"b"}},
        {u"p \"a\"\"b c\" d", {u"p", u"a\"b c", u"d"}},
        {u"p \"\"", {u"p", u""}},
        {u"p a \"\" b", {u"p", u"a", u"", u"b"}},
        {u"p \"open to the end", {u"p", u"open to the end"}},
        {u"p \"tab\there\"", {u"p", u"tab\there"}},
        // backslash runs
        {u"p a\\b", {u"p", u"a\\b"}},
        {u"p a\\\\b", {u"p", u"a\\\\b"}},
        {u"p a\\\"b", {u"p", u"a\"b"}},
        {u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},
        {u"p a\\\\\\\"b", {u"p", u"a\\\"b"}},
        {u"p a\\\\\\\\\"b\"", {u"p", u"a\\\\b"}},
        {u"p \\", {u"p", u"\\"}},
        {u"p dir\\ x", {u"p", u"dir\\", u"x"}},
        {u"p \"dir\\\\\" x", {u"p", u"dir\\", u"x"}},
        {u"p \"dir\\\" x\"", {u"p", u"dir\" x"}},
        // a line of blanks has an empty program word
        {u"   -d", {u"", u"-d"}},
        {u"   ", {u""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_command_line(c.line, u"C:\\own.exe"), c.words)
            << text::utf16_to_utf8_lossy(c.line) << " gave "
            << show(split_command_line(c.line, u"C:\\own.exe"));
    }
}

TEST(CliWords, EmptyLineIsTheOwnPathWhole) {
    EXPECT_EQ(split_command_line(u"", u"C:\\Program Files\\Brenwick\\varnelo.exe"),
              std::vector<std::u16string>{u"C:\\Program Files\\Brenwick\\varnelo.exe"});
}

TEST(CliWords, KeepsUnpairedSurrogates) {
    const std::u16string line = u"p -\xD800 \"a\xDC00 b\"";
    EXPECT_EQ(split_command_line(line, u""),
              (std::vector<std::u16string>{u"p", u"-\xD800", u"a\xDC00 b"}));
}

TEST(CliWords, InvocationName) {
    struct Case {
        std::u16string word;
        std::string name;
    };
    const Case cases[] = {
        {u"C:\\tools\\varnelo.exe", "varnelo.exe"},
        {u"varnelo", "varnelo"},
        {u"vn", "vn"},
        {u"..\\bin/vx.EXE", "vx.EXE"},
        {u"Z:/work/build/varnelo.exe", "varnelo.exe"},
        {u"\\\\server\\share\\прог.exe", "прог.exe"},
        {u"\\\\?\\C:\\x\\run.exe", "run.exe"},
        {u"C:vx.exe", "vx.exe"},
        {u"tools\\", "tools"},
        {u"tools\\.", "tools"},
        {u"C:", "varnelo"},
        {u"C:\\", "varnelo"},
        {u"", "varnelo"},
        {u"a\\..", "varnelo"},
        {u"x\\bad\xD800.exe", "varnelo"},
        {u"\xD800\\ok.exe", "ok.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(invocation_name(c.word), c.name) << text::utf16_to_utf8_lossy(c.word);
}

}  // namespace
}  // namespace varnelo
