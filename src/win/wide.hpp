#pragma once
// The UTF-8 <-> UTF-16 step at the Win32 boundary.

#include <string>
#include <string_view>

namespace varnelo::win {

/// UTF-8 text as a wide string for a W function.
std::wstring to_wide(std::string_view utf8);

/// A wide string from a W function as UTF-8; unpaired surrogates become U+FFFD.
std::string from_wide(std::wstring_view wide);

}  // namespace varnelo::win
