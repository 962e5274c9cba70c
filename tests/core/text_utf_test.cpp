#include "text/utf.hpp"

#include <gtest/gtest.h>

namespace varnelo::text {
namespace {

TEST(TextUtf, RoundTripsCyrillicAndAstralText) {
    std::string s = "ДЕТАЛЬ 1.NC \xF0\x9F\x98\x80";  // emoji outside the BMP
    std::u16string w = utf8_to_utf16(s);
    EXPECT_EQ(w.size(), 12u + 2u);
    EXPECT_EQ(utf16_to_utf8(w), s);
}

TEST(TextUtf, UnpairedSurrogates) {
    std::u16string lone_high =
        u"a\xD800"
        u"b";
    std::u16string lone_low = u"\xDC00";
    EXPECT_EQ(utf16_to_utf8(lone_high), std::nullopt);
    EXPECT_EQ(utf16_to_utf8_lossy(lone_high),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf16_to_utf8_lossy(lone_low), "\xEF\xBF\xBD");
    // The halves meet between DBFF and DC00: the last first half and the
    // first second half make a pair; two of either half make none.
    EXPECT_EQ(utf16_to_utf8(u"\xDBFF\xDC00"), "\xF4\x8F\xB0\x80");
    EXPECT_EQ(utf16_to_utf8_lossy(u"\xDC00\xDC00"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(utf16_to_utf8_lossy(u"\xDBFF\xDBFF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextUtf, Validation) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xD0\x94", true},           // Д
        {"\xEF\xBF\xBD", true},       // a real U+FFFD
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // encoded surrogate
        {"\xD0", false},              // truncated
        {"\xCF\xEE\xF1\xF2", false},  // Windows-1251 text
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

// Each length's first and last code point, and the ones the encoding leaves out.
TEST(TextUtf, AppendUtf8) {
    struct Case {
        char32_t cp;
        std::string bytes;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xD800, fffd},  // a surrogate is no character
        {0xDFFF, fffd},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, fffd},  // beyond Unicode
    };
    for (const Case& c : cases) {
        std::string out = "a";
        append_utf8(out, c.cp);
        EXPECT_EQ(out, "a" + c.bytes) << std::hex << unsigned(c.cp);
    }
}

// Decoding: every ill-formed sequence gives one U+FFFD and moves one byte on,
// so what follows is read afresh.
TEST(TextUtf, CodePoints) {
    struct Case {
        std::string bytes;
        std::u32string code_points;
    };
    const char32_t R = 0xFFFD;
    const Case cases[] = {
        {"", U""},
        {"a\x7F", U"a\x7F"},
        {"\xC2\x80", U"\x80"},
        {"\xDF\xBF", U"\x7FF"},
        {"\xC1\xBF", {R, R}},  // overlong two-byte form of U+007F
        {"\x82\x80", {R, R}},  // a continuation byte cannot lead
        {"\xE0\xA0\x80", U"\x800"},
        {"\xE0\x9F\xBF", {R, R, R}},  // overlong
        {"\xED\x9F\xBF", U"\xD7FF"},
        {"\xED\xA0\x80", {R, R, R}},  // an encoded surrogate
        {"\xED\xBF\xBF", {R, R, R}},
        {"\xEE\x80\x80", U"\xE000"},
        {"\xEF\xBF\xBF", U"\xFFFF"},
        {"\x80\xA0\x80", {R, R, R}},
        {"\xF0\x90\x80\x80", U"\x10000"},
        {"\xF0\x8F\xBF\xBF", {R, R, R, R}},  // overlong
        {"\xF3\xA0\x81\x81", U"\xE0041"},
        {"\xF4\x8F\xBF\xBF", U"\x10FFFF"},
        {"\xF4\x90\x80\x80", {R, R, R, R}},  // beyond Unicode
        {"\xF8\x90\x80\x80", {R, R, R, R}},
        {"\x80\x90\x80\x80", {R, R, R, R}},
        {"\xE2\x82\xAC", U"\x20AC"},  // ends right at the end of the text
        {"\xE2\x82", {R, R}},         // cut short
        {"\xE2\x82x", {R, R, U'x'}},  // cut short by a character
        {"\xD0\x94\xF0\x9F\x98\x80", U"\x414\x1F600"},
    };
    for (const Case& c : cases) EXPECT_EQ(code_points(c.bytes), c.code_points) << c.bytes;
}

TEST(TextUtf, Utf8ToUtf16) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"a\xFF"
         "b",
         u"a\xFFFD"
         u"b"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_utf16(c.bytes), c.units) << c.bytes;
}

}  // namespace
}  // namespace varnelo::text
