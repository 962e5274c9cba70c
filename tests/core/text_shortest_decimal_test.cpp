#include "text/shortest_decimal.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace varnelo::text {
namespace {

TEST(TextShortestDecimal, Table) {
    struct Case {
        double value;
        std::string digits;
        int exponent;
    };
    const Case cases[] = {
        {0.0, "0", 0},
        {-0.0, "0", 0},
        {1.0, "1", 0},
        {-2.5, "25", 0},  // the sign is the caller's
        {0.1, "1", -1},
        {0.30000000000000004, "30000000000000004", -1},
        {123456.789, "123456789", 5},
        {9007199254740993.0, "9007199254740992", 15},  // 2^53 + 1 reads as 2^53
        // The double nearest 10^23 is 9.99999999999999916e22: rounding its
        // first digit up carries into a new one.
        {1e23, "1", 23},
        {5e-324, "5", -324},                                   // the smallest subnormal
        {2.2250738585072014e-308, "22250738585072014", -308},  // the smallest normal
        {1.7976931348623157e308, "17976931348623157", 308},    // the largest
        // A power of two has a narrower gap below it: the nearer of the two
        // 16-digit neighbours (...044) reads back as another double.
        {0x1p-1017, "7120236347223045", -307},
        // Both 16-digit neighbours of 576480543512723456 read back; the
        // digits cut off, 56, are more than half by their second alone.
        {0x1.00024p+59, "5764805435127235", 17},
        // Exactly halfway between two 17-digit neighbours that both read
        // back: the even last digit, once below and once above.
        {0x1.00008p+0, "10000076293945312", 0},
        {0x1.00018p+0, "10000228881835938", 0},
    };
    for (const Case& c : cases) {
        DecimalDigits d = shortest_decimal(c.value);
        EXPECT_EQ(d.digits, c.digits) << c.digits;
        EXPECT_EQ(d.exponent, c.exponent) << c.digits;
    }
}

// The standard library's shortest form (scientific, so that the digits and
// the exponent can be read off), as the reference.
DecimalDigits library_shortest(double value) {
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string text(buf, end);
    std::size_t e = text.find('e');
    DecimalDigits d;
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

// Every power of two and both its neighbours (where the gaps around a value
// change size) and a fixed sample of bit patterns over the whole range.
TEST(TextShortestDecimal, AgreesWithTheStandardLibrary) {
    std::vector<double> values;
    for (int e = std::numeric_limits<double>::min_exponent - 53;
         e < std::numeric_limits<double>::max_exponent; ++e) {
        double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0),
                                     std::nextafter(p, std::numeric_limits<double>::infinity())});
    }
    std::mt19937_64 bits(20240611);
    while (values.size() < 12000) {
        double v = std::bit_cast<double>(bits());
        if (std::isfinite(v)) values.push_back(v);
    }
    int mismatches = 0;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        DecimalDigits got = shortest_decimal(v);
        DecimalDigits want = library_shortest(v);
        if (got.digits != want.digits || got.exponent != want.exponent) {
            ADD_FAILURE() << std::hexfloat << v << ": " << got.digits << "e" << got.exponent
                          << ", the library gives " << want.digits << "e" << want.exponent;
            if (++mismatches == 10) break;
        }
    }
}

}  // namespace
}  // namespace varnelo::text
