#include "text/utf.hpp"

#include <gtest/gtest.h>

namespace varnelo::text {
namespace {

TEST(Utf, RoundTripsCyrillicAndAstralText) {
    std::string s = "ДЕТАЛЬ 1.NC \xF0\x9F\x98\x80";  // emoji outside the BMP
    std::u16string w = utf8_to_utf16(s);
    EXPECT_EQ(w.size(), 12u + 2u);
    EXPECT_EQ(utf16_to_utf8(w), s);
}

TEST(Utf, UnpairedSurrogates) {
    std::u16string lone_high =
        u"a\xD800"
        u"b";
    std::u16string lone_low = u"\xDC00";
    EXPECT_EQ(utf16_to_utf8(lone_high), std::nullopt);
    EXPECT_EQ(utf16_to_utf8_lossy(lone_high),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf16_to_utf8_lossy(lone_low), "\xEF\xBF\xBD");
}

TEST(Utf, Validation) {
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

}  // namespace
}  // namespace varnelo::text
