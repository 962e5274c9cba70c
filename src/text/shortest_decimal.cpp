#include "text/shortest_decimal.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace varnelo::text {
namespace {

// An integer of any size in limbs of nine decimal digits, lowest first: a
// double's exact value has at most 767 significant digits.
using Limbs = std::vector<std::uint32_t>;
constexpr std::uint32_t LIMB = 1'000'000'000;
constexpr int LIMB_DIGITS = 9;

// The largest powers of two and five that fit a limb multiplication without
// overflow (a limb below 10^9 times a factor below 2^32 stays below 2^64).
constexpr int TWO_STEP = 31;
constexpr int FIVE_STEP = 13;
constexpr std::uint32_t FIVE_TO_STEP = 1'220'703'125;  // 5^13

void multiply(Limbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        std::uint64_t x = std::uint64_t(limb) * factor + carry;
        limb = std::uint32_t(x % LIMB);
        carry = x / LIMB;
    }
    for (; carry != 0; carry /= LIMB) n.push_back(std::uint32_t(carry % LIMB));
}

std::uint32_t power(std::uint32_t base, int exponent) {
    std::uint32_t p = 1;
    for (int i = 0; i < exponent; ++i) p *= base;
    return p;
}

std::string decimal_text(const Limbs& n) {
    std::string out = std::to_string(n.back());
    for (std::size_t i = n.size() - 1; i-- > 0;) {
        std::string limb = std::to_string(n[i]);
        out.append(std::size_t(LIMB_DIGITS) - limb.size(), '0');
        out += limb;
    }
    return out;
}

// Every digit of the value: a double is m * 2^e, the integer m * 2^e when
// e >= 0 and m * 5^-e times 10^e when e < 0 (of the two loops one runs).
DecimalDigits exact_decimal(double magnitude) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    int biased = int(bits >> 52 & 0x7FF);
    std::uint64_t mantissa = bits & 0x000F'FFFF'FFFF'FFFF;
    if (biased != 0) mantissa |= std::uint64_t(1) << 52;
    int e = (biased != 0 ? biased : 1) - 1075;

    Limbs n;
    for (; mantissa != 0; mantissa /= LIMB) n.push_back(std::uint32_t(mantissa % LIMB));
    for (int left = e; left > 0; left -= TWO_STEP) multiply(n, power(2, std::min(left, TWO_STEP)));
    for (int left = -e; left > 0; left -= FIVE_STEP)
        multiply(n, left >= FIVE_STEP ? FIVE_TO_STEP : power(5, left));
    DecimalDigits d;
    d.digits = decimal_text(n);
    d.exponent = int(d.digits.size()) - 1 + std::min(e, 0);
    return d;
}

// The digits plus one in their last place; a carry out of the first digit
// gives a 1 before the next exponent ("99" becomes "1" at ten times the
// power). Any other carry leaves zeros at the end only where a shorter length
// has already read back.
DecimalDigits next_up(DecimalDigits d) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) return {"1", d.exponent + 1};
    ++d.digits[i - 1];
    return d;
}

// The text is made here whole, so it is read to its end; one past the
// largest double (2e308) is out of range.
bool reads_back_as(const DecimalDigits& d, double magnitude) {
    std::string text =
        d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    double read = 0;
    std::errc ec = std::from_chars(text.data(), text.data() + text.size(), read).ec;
    return ec == std::errc() && read == magnitude;
}

// What the digits cut off weigh against half a unit of the last digit kept.
enum class Cut { below_half, half, above_half };

Cut against_half(std::string_view cut) {
    if (cut[0] != '5') return cut[0] > '5' ? Cut::above_half : Cut::below_half;
    return cut.find_first_not_of('0', 1) != std::string_view::npos ? Cut::above_half : Cut::half;
}

}  // namespace

DecimalDigits shortest_decimal(double value) {
    double magnitude = std::fabs(value);
    if (magnitude == 0) return {"0", 0};
    DecimalDigits exact = exact_decimal(magnitude);
    // Of each length, only the two neighbours of the value can be the nearest
    // that reads back; a double always reads back from 17 digits. Lengths go
    // from the shortest, so what is returned never ends in a zero: without
    // it, the same number would have read back one length earlier.
    for (std::size_t length = 1; length < exact.digits.size(); ++length) {
        DecimalDigits down{exact.digits.substr(0, length), exact.exponent};
        DecimalDigits up = next_up(down);
        bool down_reads = reads_back_as(down, magnitude);
        bool up_reads = reads_back_as(up, magnitude);
        if (!down_reads && !up_reads) continue;
        if (down_reads != up_reads) return down_reads ? down : up;
        Cut cut = against_half(std::string_view(exact.digits).substr(length));
        bool even = (exact.digits[length - 1] - '0') % 2 == 0;
        return cut == Cut::below_half || (cut == Cut::half && even) ? down : up;
    }
    return exact;
}

}  // namespace varnelo::text
