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
    HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_os_error());
    ListedEntry first;
    fill(first, data);
    return FolderListing(h, std::move(first));
}

FolderListing::FolderListing(void* handle, ListedEntry first)
    : handle_(handle), first_(std::move(first)) {}

FolderListing::FolderListing(FolderListing&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), first_(std::move(other.first_)) {}

FolderListing::~FolderListing() {
    if (handle_) FindClose(handle_);
}

bool FolderListing::next(ListedEntry& entry) {
    if (first_) {
        entry = std::move(*first_);
        first_.reset();
        return true;
    }
    if (!handle_) return false;
    WIN32_FIND_DATAW data;
    if (!FindNextFileW(handle_, &data)) {
        // ERROR_NO_MORE_FILES or a failure: either way nothing more comes.
        FindClose(handle_);
        handle_ = nullptr;
        return false;
    }
    fill(entry, data);
    return true;
}

}  // namespace varnelo::win
