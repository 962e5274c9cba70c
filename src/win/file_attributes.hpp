#pragma once
// Attributes of a path: the path's own, and those of what a link leads to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnelo::win {

/// The path's own attributes (GetFileAttributesExW); nothing when unreadable.
/// Wide paths come from system_path (or are built from one and listed names).
std::optional<std::uint32_t> file_attributes(const std::wstring& path);
std::optional<std::uint32_t> file_attributes(std::string_view utf8_path);

/// Attributes of the object a handle opened on the path reaches, links
/// followed (CreateFileW with backup semantics, GetFileInformationByHandle).
std::optional<std::uint32_t> attributes_through_handle(const std::wstring& path);

/// Attributes with links followed; nothing when unreadable or the link leads
/// nowhere. Only a reparse point is opened: everything else needs one query.
std::optional<std::uint32_t> attributes_following_links(const std::wstring& path);

/// Attribute bits the callers test.
inline constexpr std::uint32_t ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr std::uint32_t ATTRIBUTE_REPARSE_POINT = 0x400;

}  // namespace varnelo::win
