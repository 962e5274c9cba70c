#include "text/path.hpp"

#include "text/unicode.hpp"
#include "text/utf.hpp"

namespace varnelo::text {
namespace {

// Compares the code points at `i` of `a` and at `j` of `b`, and steps past both.
bool same_code_point(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
    const std::size_t a_from = i, b_from = j;
    const char32_t x = next_code_point(a, i);
    const char32_t y = next_code_point(b, j);
    if (a.substr(a_from, i - a_from) == b.substr(b_from, j - b_from)) return true;
    // Past the same bytes a U+FFFD matches nothing: a real one is only itself,
    // and so is an ill-formed byte, which decodes as one. (Only a U+FFFD lowers
    // to one, so the other side needs no look.)
    if (x == U'\uFFFD') return false;
    if (is_separator(x) && is_separator(y)) return true;
    std::u32string lower_x, lower_y;
    append_lower(lower_x, x);
    append_lower(lower_y, y);
    return lower_x == lower_y;
}

}  // namespace

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    bool ends_in_separator = !folder.empty() && is_separator(folder.back());
    if (!ends_in_separator && !is_bare_drive(folder)) path += '\\';
    path += name;
    return path;
}

std::string parent_folder(std::string_view path) {
    std::size_t last = last_separator(path);
    if (last == std::string_view::npos) return {};
    return std::string(path.substr(0, last + 1));
}

std::optional<std::size_t> path_name_prefix(std::string_view path, std::string_view prefix) {
    std::size_t i = 0, j = 0;
    while (j < prefix.size())
        if (i == path.size() || !same_code_point(path, i, prefix, j)) return std::nullopt;
    return i;
}

bool same_path_name(std::string_view a, std::string_view b) {
    std::optional<std::size_t> shared = path_name_prefix(a, b);
    return shared && *shared == a.size();
}

bool ends_with_path_name(std::string_view path, std::string_view suffix) {
    // As many code points back from the end as the suffix has, then compared forward.
    std::size_t from = path.size();
    for (std::size_t pos = 0; pos < suffix.size();) {
        (void)next_code_point(suffix, pos);
        if (from == 0) return false;
        do --from;
        while (from > 0 && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80);
    }
    std::optional<std::size_t> shared = path_name_prefix(path.substr(from), suffix);
    return shared && *shared == path.size() - from;
}

}  // namespace varnelo::text
