#pragma once
// Listing a folder's top level, entry by entry, with last-write times.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/io_error.hpp"
#include "win/unique_handle.hpp"

namespace varnelo::win {

/// One entry as the listing reports it.
struct ListedEntry {
    std::wstring name;
    std::int64_t last_write = 0;  ///< 100 ns units since 1601, as a signed number
};

/// An open listing (FindFirstFileExW, basic information, large fetch); closed
/// when the object goes.
class FolderListing {
public:
    /// Opens a listing for a search pattern (a wide path made by system_path);
    /// empty when no entry matches.
    static std::expected<FolderListing, IoError> open(const std::wstring& pattern);

    /// Fills `entry` with the next entry; false at the end of the listing and
    /// when fetching fails, which ends it just the same.
    bool next(ListedEntry& entry);

private:
    FolderListing(FindHandle handle, std::optional<ListedEntry> first);

    FindHandle handle_;  // none once the listing has ended
    std::optional<ListedEntry> first_;
};

}  // namespace varnelo::win
