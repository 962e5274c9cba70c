#include "text/quoted_name.hpp"

#include "text/escape.hpp"
#include "text/unicode.hpp"
#include "text/utf.hpp"

namespace varnelo::text {
namespace {

void append_quoted_char(std::string& out, char32_t cp) {
    if (std::string_view escape = backslash_escape(cp); !escape.empty()) {
        out += escape;
        return;
    }
    // A combining mark is escaped wherever it stands: shown raw right after
    // the opening quote or an escape it would attach to them.
    if (is_grapheme_extend(cp) || !is_printable(cp)) {
        append_unicode_escape(out, cp);
    } else {
        append_utf8(out, cp);
    }
}

}  // namespace

std::string quoted_name(std::u16string_view name) {
    std::string out = "\"";
    out.reserve(name.size() + 2);
    for (std::size_t pos = 0; pos < name.size();) {
        Utf16CodePoint u = next_utf16_code_point(name, pos);
        if (u.unpaired)
            append_unicode_escape(out, u.value);  // an unpaired surrogate has no text form
        else
            append_quoted_char(out, u.value);
    }
    out += '"';
    return out;
}

}  // namespace varnelo::text
