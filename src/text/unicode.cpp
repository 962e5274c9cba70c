#include "text/unicode.hpp"

#include <algorithm>

#include "text/unicode_tables.hpp"
#include "text/utf.hpp"

namespace varnelo::text {
namespace {

bool in_ranges(std::span<const tables::CodeRange> ranges, char32_t cp) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                               [](char32_t c, const tables::CodeRange& r) { return c < r.first; });
    return it != ranges.begin() && cp <= std::prev(it)->last;
}

char32_t simple_lower(char32_t cp) {
    auto runs = tables::lower_runs;
    auto it = std::upper_bound(runs.begin(), runs.end(), cp,
                               [](char32_t c, const tables::LowerRun& r) { return c < r.first; });
    if (it == runs.begin()) return cp;
    const tables::LowerRun& run = *std::prev(it);
    char32_t offset = cp - run.first;
    if (offset % run.stride != 0 || offset / run.stride >= run.count) return cp;
    return char32_t(std::int64_t(cp) + run.delta);
}

}  // namespace

void append_lower(std::u32string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(ascii_lower(cp));
        return;
    }
    auto multi = tables::lower_multi;
    auto it = std::lower_bound(multi.begin(), multi.end(), cp,
                               [](const tables::LowerMulti& m, char32_t c) { return m.code < c; });
    if (it != multi.end() && it->code == cp) {
        for (char32_t c : it->lower)
            if (c != 0) out.push_back(c);
        return;
    }
    out.push_back(simple_lower(cp));
}

std::u32string to_lower_full(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t cp : text) append_lower(out, cp);
    return out;
}

std::string to_lower_full(std::string_view utf8) {
    std::u32string lowered = to_lower_full(code_points(utf8));
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : lowered) append_utf8(out, cp);
    return out;
}

bool is_printable(char32_t cp) { return in_ranges(tables::printable, cp); }

bool is_grapheme_extend(char32_t cp) { return in_ranges(tables::grapheme_extend, cp); }

}  // namespace varnelo::text
