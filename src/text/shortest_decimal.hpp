#pragma once
// The fewest decimal digits that read back as the same double: how a float of
// the configuration is shown. Worked out from the double's exact value rather
// than by the standard library's formatter, which would carry its tables for
// every floating type and precision into the exe.

#include <string>

namespace varnelo::text {

/// The magnitude of a finite double as d.ddd... times ten to `exponent`.
struct DecimalDigits {
    std::string digits;  ///< no leading or trailing zeros; "0" for zero
    int exponent = 0;    ///< the power of ten of the first digit
};

/// The shortest digits that, read as a decimal number and rounded to the
/// nearest double, give |value| again; of two such of that length the one
/// nearer to |value|, on a tie the one with an even last digit. The sign is
/// left to the caller; not for infinities or NaN.
DecimalDigits shortest_decimal(double value);

}  // namespace varnelo::text
