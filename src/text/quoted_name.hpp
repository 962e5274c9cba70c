#pragma once
// A file name as the log shows it: in double quotes, with everything that
// would be invisible, ambiguous or would merge with the quotes escaped.

#include <string>
#include <string_view>

namespace varnelo::text {

/// The quoted form of a UTF-16 name, as UTF-8. Backslash and double quote get a
/// backslash; tab, CR, LF and NUL are \t \r \n \0; non-printable characters,
/// grapheme extenders and unpaired surrogates are \u{hex}.
std::string quoted_name(std::u16string_view name);

}  // namespace varnelo::text
