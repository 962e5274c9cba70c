#pragma once
// Opening what already stands at a path, shared with every other open.

#include <cstdint>
#include <string>

#include "win/unique_handle.hpp"

namespace varnelo::win {

/// CreateFileW of an existing file or folder (a wide path made by
/// system_path) with the access rights and flags given, sharing reading,
/// writing and deleting with every other open: the tool only looks at,
/// reads, renames or deletes what it opens so, and must not stand in the way
/// of any other program's use of it. No handle when the system refuses (its
/// error is then the last one).
FileHandle open_existing(const std::wstring& path, std::uint32_t access, std::uint32_t flags);

}  // namespace varnelo::win
