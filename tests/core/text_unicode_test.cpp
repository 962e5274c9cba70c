#include "text/unicode.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace varnelo::text {
namespace {

std::string hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

TEST(TextUnicodeLower, SingleCodePoints) {
    struct Case {
        char32_t in;
        std::u32string out;
    };
    const Case cases[] = {
        {U'A', U"a"},
        {U'Z', U"z"},
        {U'z', U"z"},
        {U'0', U"0"},
        {U'Д', U"д"},
        {U'Ё', U"ё"},
        {U'Σ', U"σ"},          // no final-sigma context rule
        {0x0130, U"i\u0307"},  // İ: two code points
        {0x0100, U"\u0101"},   // even member of an alternating block...
        {0x0101, U"\u0101"},   // ...and its odd neighbour, already lower case
        {0x012E, U"\u012F"},
        {0x0131, U"\u0131"},       // dotless i has no lower case of its own
        {0x0178, U"\u00FF"},       // Ÿ maps far away
        {0x01C5, U"\u01C6"},       // title-case digraph
        {0x1E9E, U"\u00DF"},       // capital sharp s
        {0x00DF, U"\u00DF"},       // small sharp s stays one character
        {0x2126, U"\u03C9"},       // ohm sign
        {0x212A, U"k"},            // kelvin sign
        {0x216B, U"\u217B"},       // roman numeral twelve
        {0xFF21, U"\uFF41"},       // fullwidth A
        {0x10400, U"\U00010428"},  // Deseret, outside the BMP
        {0x1E900, U"\U0001E922"},  // Adlam
        {0x1E921, U"\U0001E943"},  // last of the Adlam run
        {0x1E922, U"\U0001E922"},
        {0x10FFFF, U"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        append_lower(got, c.in);
        EXPECT_EQ(got, c.out) << hex(c.in);
    }
}

TEST(TextUnicodeLower, Texts) {
    EXPECT_EQ(to_lower_full(std::u32string_view(U"ДЕТАЛЬ İ.NC")), U"деталь i\u0307.nc");
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"PART.Nc", "part.nc"},
        {"ДЕТАЛЬ", "деталь"},
        {"\xC4\xB0", "i\xCC\x87"},  // İ grows from two bytes to three
        {"A\xFF"
         "B",
         "a\xEF\xBF\xBD"
         "b"},  // a stray byte becomes U+FFFD
    };
    for (const Case& c : cases) EXPECT_EQ(to_lower_full(c.in), c.out) << c.in;
}

TEST(TextUnicodeClasses, Printable) {
    struct Case {
        char32_t cp;
        bool printable;
    };
    const Case cases[] = {
        {U' ', true},     {U'a', true},      {U'~', true},    {U'Д', true},    {U'\'', true},
        {0x0301, true},   {0xFFFD, true},    {0x1F600, true}, {0x4E00, true},  {0x9FFF, true},
        {0xAC00, true},   {0xD7A3, true},  // ranges
        {0x20000, true},  {0x0000, false},   {0x001F, false}, {0x007F, false}, {0x0085, false},
        {0x00A0, false},  {0x00AD, false},   {0x200B, false}, {0x2028, false}, {0x3000, false},
        {0xE000, false},  {0xF0000, false},  {0x0378, false}, {0xFFFE, false}, {0xD800, false},
        {0xE0001, false}, {0x10FFFF, false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_printable(c.cp), c.printable) << hex(c.cp);
}

TEST(TextUnicodeClasses, GraphemeExtend) {
    struct Case {
        char32_t cp;
        bool extend;
    };
    const Case cases[] = {
        {0x0300, true},  {0x0301, true},  {0x036F, true},  {0x0483, true},   {0x20DD, true},
        {0x200C, true},  {0xFE0F, true},  {0xE0020, true}, {0xE01EF, true},  {0x0041, false},
        {0x0370, false}, {0x0903, false}, {0x200D, false}, {0x1F3FB, false}, {0xE01F0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_grapheme_extend(c.cp), c.extend) << hex(c.cp);
}

}  // namespace
}  // namespace varnelo::text
