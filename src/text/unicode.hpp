#pragma once
// Unicode facts the program needs: the full lower-case mapping and the
// character classes that decide how a name is shown.

#include <string>
#include <string_view>

namespace varnelo::text {

/// The lower case of an ASCII capital letter; every other character as it is.
template <class Char>
constexpr Char ascii_lower(Char c) {
    return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

/// Appends the full lower case of one code point (one to three code points).
void append_lower(std::u32string& out, char32_t cp);

/// Full lower-case mapping, character by character (no context rules).
std::u32string to_lower_full(std::u32string_view text);

/// The same for UTF-8 text; ill-formed bytes come out as U+FFFD.
std::string to_lower_full(std::string_view utf8);

/// True for a character with a visible form of its own, or the plain space.
bool is_printable(char32_t cp);

/// True for a mark that attaches to the character before it (Grapheme_Extend).
bool is_grapheme_extend(char32_t cp);

}  // namespace varnelo::text
