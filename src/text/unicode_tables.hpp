#pragma once
// The generated Unicode tables (unicode_tables.cpp); read them through
// text/unicode.hpp.

#include <cstdint>
#include <span>

namespace varnelo::text::tables {

/// `count` code points first, first + stride, ... each lower-cased by adding delta.
struct LowerRun {
    char32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

/// A code point whose lower case is two or three code points (0 pads).
struct LowerMulti {
    char32_t code;
    char32_t lower[3];
};

/// Inclusive range of code points.
struct CodeRange {
    char32_t first;
    char32_t last;
};

// All sorted by code point, without overlaps.
extern const std::span<const LowerRun> lower_runs;
extern const std::span<const LowerMulti> lower_multi;
extern const std::span<const CodeRange> printable;
extern const std::span<const CodeRange> grapheme_extend;

}  // namespace varnelo::text::tables
