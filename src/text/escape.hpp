#pragma once
// The escapes of the quoted texts that messages and debug records show: one
// table of backslash escapes, and \u{hex} for characters without one.

#include <string>
#include <string_view>

namespace varnelo::text {

/// The backslash escape of a character that has one: \\ \" \t \r \n \0.
/// Empty for every other character.
std::string_view backslash_escape(char32_t c);

/// Appends \u{hex} for a code point: lower-case hexadecimal, no leading zeros.
void append_unicode_escape(std::string& out, char32_t cp);

/// A text in double quotes: the table's escapes, \u{hex} for the other C0
/// controls and DEL, every other byte as it is.
std::string quoted_escaping_controls(std::string_view text);

/// A text in double quotes with only double quotes and backslashes escaped;
/// every other byte, a control character too, as it is.
std::string quoted_escaping_quotes_only(std::string_view text);

}  // namespace varnelo::text
