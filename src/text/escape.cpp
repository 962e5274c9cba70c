#include "text/escape.hpp"

namespace varnelo::text {

std::string_view backslash_escape(char32_t c) {
    switch (c) {
        case U'\\':
            return "\\\\";
        case U'"':
            return "\\\"";
        case U'\t':
            return "\\t";
        case U'\r':
            return "\\r";
        case U'\n':
            return "\\n";
        case U'\0':
            return "\\0";
        default:
            return {};
    }
}

void append_unicode_escape(std::string& out, char32_t cp) {
    static constexpr char HEX[] = "0123456789abcdef";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = HEX[cp & 0xF];
        cp >>= 4;
    } while (cp != 0);
    out += "\\u{";
    while (n > 0) out += digits[--n];
    out += '}';
}

std::string quoted_escaping_controls(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (std::string_view escape = backslash_escape(c); !escape.empty())
            out += escape;
        else if (c < 0x20 || c == 0x7F)
            append_unicode_escape(out, c);
        else
            out += char(c);
    }
    return out + "\"";
}

std::string quoted_escaping_quotes_only(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += backslash_escape(c);
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace varnelo::text
