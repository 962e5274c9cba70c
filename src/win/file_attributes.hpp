#pragma once
// Attributes of a path, links followed: the one question the program asks of
// a path before it lists, reads or starts it.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/io_error.hpp"

namespace varnelo::win {

/// Attributes of what the path names, links followed; the system's error
/// when they cannot be read or a link leads nowhere. Only a link (a reparse
/// point) is opened to see what it leads to; everything else costs one query.
std::expected<std::uint32_t, IoError> path_attributes(std::string_view utf8_path);

/// The same for a wide path made by system_path (or from one and a listed name).
std::expected<std::uint32_t, IoError> path_attributes(const std::wstring& path);

/// The path's attributes can be read, links followed: what "exists" means
/// to the store and to the program search, which take a path they cannot
/// read as absent, whatever the reason.
inline bool path_exists(std::string_view utf8_path) {
    return path_attributes(utf8_path).has_value();
}

/// The path names a file, not a folder, links followed; false also when its
/// attributes cannot be read.
bool is_file(std::string_view utf8_path);

/// Attribute bits the callers test.
inline constexpr std::uint32_t ATTRIBUTE_FOLDER = 0x10;
inline constexpr std::uint32_t ATTRIBUTE_REPARSE_POINT = 0x400;

}  // namespace varnelo::win
