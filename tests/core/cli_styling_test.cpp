#include "cli/styling.hpp"

#include <gtest/gtest.h>

#include "cli/texts.hpp"

namespace varnelo {
namespace {

TEST(CliStyling, ColourlessStylesTakeTheConsoleForeground) {
    const std::uint16_t grey_on_blue = 0x0017;  // white-ish (7) on blue background (0x10)
    StyledText text{{"", 0, "plain"},
                    {"\x1b[1m", ATTR_INTENSITY, "bold"},
                    {"\x1b[1m\x1b[4m", ATTR_INTENSITY | ATTR_UNDERSCORE, "heading"},
                    {"\x1b[32m", ATTR_GREEN, "green"},
                    {"\x1b[1m\x1b[31m", ATTR_INTENSITY | ATTR_RED, "error"}};
    StyledText got = with_console_foreground(text, grey_on_blue);
    const std::uint16_t expected[] = {0, 0x0F, 0x800F, ATTR_GREEN, ATTR_INTENSITY | ATTR_RED};
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].console_attr, expected[i]) << got[i].text;
        EXPECT_EQ(got[i].text, text[i].text);
    }
}

}  // namespace
}  // namespace varnelo
