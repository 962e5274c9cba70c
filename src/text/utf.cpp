#include "text/utf.hpp"

namespace varnelo::text {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Walks UTF-16 code points, each unpaired surrogate as U+FFFD; false when
// there was one.
template <class OnCodePoint>
bool walk_utf16(std::u16string_view in, OnCodePoint on) {
    bool clean = true;
    for (std::size_t pos = 0; pos < in.size();) {
        Utf16CodePoint u = next_utf16_code_point(in, pos);
        if (u.unpaired) clean = false;
        on(u.unpaired ? REPLACEMENT : u.value);
    }
    return clean;
}

}  // namespace

Utf16CodePoint next_utf16_code_point(std::u16string_view in, std::size_t& pos) {
    char16_t u = in[pos++];
    if (is_high_surrogate(u) && pos < in.size() && is_low_surrogate(in[pos]))
        return {combine_surrogates(u, in[pos++]), false};
    return {u, is_surrogate(u)};
}

void append_utf8(std::string& out, char32_t cp) {
    if (is_surrogate(cp) || cp > 0x10FFFF) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string utf16_to_utf8_lossy(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    walk_utf16(in, [&](char32_t cp) { append_utf8(out, cp); });
    return out;
}

std::optional<std::string> utf16_to_utf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    if (!walk_utf16(in, [&](char32_t cp) { append_utf8(out, cp); })) return std::nullopt;
    return out;
}

char32_t next_code_point(std::string_view in, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    if (pos + len > in.size()) {
        ++pos;
        return REPLACEMENT;
    }
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char b = byte(pos + k);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || is_surrogate(cp)) {
        ++pos;
        return REPLACEMENT;
    }
    pos += len;
    return cp;
}

std::u32string code_points(std::string_view in) {
    std::u32string out;
    for (std::size_t pos = 0; pos < in.size();) out.push_back(next_code_point(in, pos));
    return out;
}

bool is_valid_utf8(std::string_view in) {
    std::size_t pos = 0;
    while (pos < in.size()) {
        std::size_t start = pos;
        char32_t cp = next_code_point(in, pos);
        // A real U+FFFD is three bytes long; a replacement for bad input is one.
        if (cp == REPLACEMENT && pos - start != 3) return false;
    }
    return true;
}

std::u16string utf8_to_utf16(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    std::size_t pos = 0;
    while (pos < in.size()) {
        char32_t cp = next_code_point(in, pos);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

}  // namespace varnelo::text
