#pragma once
// The few rules of Windows paths the program needs, in one place: separators
// and where the last one stands, drive prefixes, joining a folder and a name,
// the folder part of a path, and when two path names are the same.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varnelo::text {

/// "\" or "/", in any character type.
template <class Char>
constexpr bool is_separator(Char c) {
    return c == Char('\\') || c == Char('/');
}

/// Where the last "\" or "/" of a path stands, or npos when it has none.
template <class Char>
constexpr std::size_t last_separator(std::basic_string_view<Char> path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (is_separator(path[i - 1])) return i - 1;
    return std::basic_string_view<Char>::npos;
}

/// The path starts with a drive letter and its colon ("C:", "c:\x").
template <class Char>
constexpr bool has_drive_prefix(std::basic_string_view<Char> path) {
    if (path.size() < 2 || path[1] != Char(':')) return false;
    Char c = path[0];
    return (c >= Char('A') && c <= Char('Z')) || (c >= Char('a') && c <= Char('z'));
}

/// A drive letter and its colon, nothing more.
template <class Char>
constexpr bool is_bare_drive(std::basic_string_view<Char> path) {
    return path.size() == 2 && has_drive_prefix(path);
}

/// The folder text, a "\" unless it already ends in "\" or "/" or is a bare
/// drive ("C:"), then the name.
std::string join_path(std::string_view folder, std::string_view name);

/// The folder part of a path, its final separator kept ("C:\x\a.exe" -> "C:\x\").
std::string parent_folder(std::string_view path);

// Path names ignore letter case: "C:\WINDOWS" and "c:\Windows" are one
// folder. The file system compares by the system's upper-case table (what
// CompareStringOrdinal with bIgnoreCase does, which the Win32 layer uses on
// two paths the system gave); the portable core has no such table and
// compares code point by code point, each in its full lower case, "\" and
// "/" alike, and an ill-formed byte equals itself only. The two rules part
// only where a letter outside ASCII meets one it folds to under one rule and
// not the other (the Kelvin sign and k, the dotless i and I); no such letter
// can take part in ".exe", ".bat", ".cmd" or "::$DATA".

/// Whether two paths (or names) are the same path name.
bool same_path_name(std::string_view a, std::string_view b);

/// How many bytes of `path` name `prefix`, when `path` begins with it as a
/// path name; nothing when it does not.
std::optional<std::size_t> path_name_prefix(std::string_view path, std::string_view prefix);

/// Whether `path` ends with `suffix` as a path name (".BAT" ends in ".bat").
bool ends_with_path_name(std::string_view path, std::string_view suffix);

}  // namespace varnelo::text
