#pragma once
// How alike two words are, for suggesting the flag a mistyped one meant.

#include <cstdint>
#include <string_view>

namespace varnelo {

/// Jaro similarity held as an exact fraction, so that equal scores tie exactly.
struct Similarity {
    std::int64_t num = 0;
    std::int64_t den = 1;

    friend bool operator==(const Similarity& a, const Similarity& b) {
        return a.num * b.den == b.num * a.den;
    }
    friend bool operator<(const Similarity& a, const Similarity& b) {
        return a.num * b.den < b.num * a.den;
    }
};

/// Jaro similarity over code points.
Similarity jaro_similarity(std::u32string_view a, std::u32string_view b);

}  // namespace varnelo
