#include "win/folder_listing.hpp"

#include <windows.h>

#include <utility>

#include "win/os_error.hpp"

namespace varnelo::win {
namespace {

void fill(ListedEntry& entry, const WIN32_FIND_DATAW& data) {
    entry.name.assign(data.cFileName);
    std::uint64_t ticks = (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
    entry.last_write = std::int64_t(ticks);
}

}  // namespace

std::expected<FolderListing, IoError> FolderListing::open(const std::wstring& pattern) {
    WIN32_FIND_DATAW data;
    FindHandle h(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                  nullptr, FIND_FIRST_EX_LARGE_FETCH));
    // No entry matches (the root of an empty drive has not even "." and
    // ".."): an empty listing, not a failure.
    if (!h && GetLastError() == ERROR_FILE_NOT_FOUND) return FolderListing({}, std::nullopt);
    if (!h) return std::unexpected(last_os_error());
    ListedEntry first;
    fill(first, data);
    return FolderListing(std::move(h), std::move(first));
}

FolderListing::FolderListing(FindHandle handle, std::optional<ListedEntry> first)
    : handle_(std::move(handle)), first_(std::move(first)) {}

bool FolderListing::next(ListedEntry& entry) {
    if (first_) {
        entry = std::move(*first_);
        first_.reset();
        return true;
    }
    if (!handle_) return false;
    WIN32_FIND_DATAW data;
    if (!FindNextFileW(handle_.get(), &data)) {
        // ERROR_NO_MORE_FILES or a failure: either way nothing more comes.
        handle_.reset();
        return false;
    }
    fill(entry, data);
    return true;
}

}  // namespace varnelo::win
