#include "text/quoted_name.hpp"

#include <gtest/gtest.h>

namespace varnelo::text {
namespace {

TEST(TextQuotedName, Table) {
    struct Case {
        std::u16string name;
        std::string quoted;
    };
    const Case cases[] = {
        {u"", "\"\""},
        {u"ДЕТАЛЬ 1.NC", "\"ДЕТАЛЬ 1.NC\""},
        {u"it's.nc", "\"it's.nc\""},
        {u"a\\b\"c", "\"a\\\\b\\\"c\""},
        {u"a\tb\rc\nd", "\"a\\tb\\rc\\nd\""},
        {std::u16string(u"a\0b", 3), "\"a\\0b\""},
        {u"e\u0301.nc", "\"e\\u{301}.nc\""},  // combining acute
        {u"\u0301x", "\"\\u{301}x\""},        // would merge with the quote
        {u"\u200C", "\"\\u{200c}\""},         // zero-width non-joiner extends too
        {u"\u0001\u001B\u007F", "\"\\u{1}\\u{1b}\\u{7f}\""},
        {u"\u009B\u00A0\u00AD\u200B", "\"\\u{9b}\\u{a0}\\u{ad}\\u{200b}\""},
        {u"\uE000", "\"\\u{e000}\""},  // private use
        {u"\uFFFD", "\"\uFFFD\""},     // the replacement character is shown
        {u"\xD800", "\"\\u{d800}\""},  // lone high surrogate
        {u"a\xDBFF"
         u"b",
         "\"a\\u{dbff}b\""},
        {u"\xDC00", "\"\\u{dc00}\""},                 // lone low surrogate
        {u"a\xDC00", "\"a\\u{dc00}\""},               // lone low surrogate after a character
        {u"\xDC00\xD800", "\"\\u{dc00}\\u{d800}\""},  // a pair in the wrong order
        {u"\xD800\xD800\xDC00", "\"\\u{d800}\U00010000\""},
        {u"\U0001F600.nc", "\"\U0001F600.nc\""},
        {u"\U000F0000", "\"\\u{f0000}\""},         // astral private use: pair decoded first
        {u"\U0010FFFD.nc", "\"\\u{10fffd}.nc\""},  // plane 16: six digits, the most there are
        {u"\U000E0041", "\"\\u{e0041}\""},         // tag letter
    };
    for (const Case& c : cases) EXPECT_EQ(quoted_name(c.name), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace varnelo::text
