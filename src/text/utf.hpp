#pragma once
// UTF-8 <-> UTF-16 conversion. Text is UTF-8 inside the program; UTF-16 only
// at the Win32 boundary (see win/wide.hpp).

#include <optional>
#include <string>
#include <string_view>

namespace varnelo::text {

/// The byte-order mark as UTF-8 writes it.
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

/// The text after its byte-order mark, when it starts with one.
constexpr std::string_view without_bom(std::string_view utf8) {
    return utf8.starts_with(UTF8_BOM) ? utf8.substr(UTF8_BOM.size()) : utf8;
}

/// UTF-16 to UTF-8, each unpaired surrogate replaced by U+FFFD.
std::string utf16_to_utf8_lossy(std::u16string_view in);

/// UTF-16 to UTF-8, or nothing when the input holds an unpaired surrogate.
std::optional<std::string> utf16_to_utf8(std::u16string_view in);

/// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string utf8_to_utf16(std::string_view in);

/// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool is_valid_utf8(std::string_view in);

/// Decodes one code point from well-formed UTF-8 at `pos`, advancing it;
/// an ill-formed sequence yields U+FFFD and skips one byte.
char32_t next_code_point(std::string_view in, std::size_t& pos);

/// The code points of UTF-8 text, read as next_code_point reads them.
std::u32string code_points(std::string_view in);

/// UTF-16 surrogates: the first and second halves of a pair, and the code
/// point a pair stands for.
constexpr bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
/// Either half: a value that is no character on its own, in UTF-8 least of all.
constexpr bool is_surrogate(char32_t u) { return is_high_surrogate(u) || is_low_surrogate(u); }
constexpr char32_t combine_surrogates(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

/// One code point of UTF-16 text: a character, a surrogate pair, or a
/// surrogate without its other half, given as it is.
struct Utf16CodePoint {
    char32_t value;
    bool unpaired;  ///< `value` is a lone surrogate
};

/// Decodes one code point from UTF-16 at `pos`, advancing it past the one or
/// two units it took.
Utf16CodePoint next_utf16_code_point(std::u16string_view in, std::size_t& pos);

/// Appends the UTF-8 form of a code point (a surrogate becomes U+FFFD).
void append_utf8(std::string& out, char32_t cp);

}  // namespace varnelo::text
