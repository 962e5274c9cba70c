#pragma once
// The UTF-8 <-> UTF-16 step at the Win32 boundary.

#include <string>
#include <string_view>

namespace varnelo::win {

/// UTF-8 text as a wide string for a W function.
std::wstring to_wide(std::string_view utf8);

/// A wide string from a W function as UTF-8; unpaired surrogates become U+FFFD.
std::string from_wide(std::wstring_view wide);

/// The same units seen as UTF-16, without a copy: a Windows wchar_t is one.
std::u16string_view as_utf16(std::wstring_view wide);

}  // namespace varnelo::win
