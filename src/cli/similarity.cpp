#include "cli/similarity.hpp"

#include <algorithm>
#include <vector>

namespace varnelo {

Similarity jaro_similarity(std::u32string_view a, std::u32string_view b) {
    if (a.empty() && b.empty()) return {1, 1};
    if (a.empty() || b.empty()) return {0, 1};
    const std::size_t longer = std::max(a.size(), b.size());
    const std::size_t window = longer / 2 > 0 ? longer / 2 - 1 : 0;
    std::vector<bool> a_matched(a.size()), b_matched(b.size());
    std::int64_t matches = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::size_t lo = i > window ? i - window : 0;
        std::size_t hi = std::min(b.size(), i + window + 1);
        for (std::size_t j = lo; j < hi; ++j) {
            if (!b_matched[j] && a[i] == b[j]) {
                a_matched[i] = b_matched[j] = true;
                ++matches;
                break;
            }
        }
    }
    if (matches == 0) return {0, 1};
    // Matched characters out of order, taken pairwise.
    std::int64_t out_of_order = 0;
    for (std::size_t i = 0, j = 0; i < a.size(); ++i) {
        if (!a_matched[i]) continue;
        while (!b_matched[j]) ++j;
        if (a[i] != b[j]) ++out_of_order;
        ++j;
    }
    const std::int64_t t = out_of_order / 2;
    const std::int64_t la = std::int64_t(a.size()), lb = std::int64_t(b.size());
    // (m/la + m/lb + (m-t)/m) / 3 over one common denominator
    return {matches * matches * lb + matches * matches * la + (matches - t) * la * lb,
            3 * la * lb * matches};
}

}  // namespace varnelo
