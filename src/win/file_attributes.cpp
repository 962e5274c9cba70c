#include "win/file_attributes.hpp"

#include <windows.h>

#include "win/open_existing.hpp"
#include "win/os_error.hpp"
#include "win/system_path.hpp"
#include "win/unique_handle.hpp"

static_assert(varnelo::win::ATTRIBUTE_FOLDER == FILE_ATTRIBUTE_DIRECTORY);
static_assert(varnelo::win::ATTRIBUTE_REPARSE_POINT == FILE_ATTRIBUTE_REPARSE_POINT);

namespace varnelo::win {
namespace {

// What a link leads to shows only through a handle opened on it.
std::expected<std::uint32_t, IoError> attributes_through_handle(const std::wstring& path) {
    // No access rights asked: reading attributes needs none, and a file open
    // elsewhere without sharing still answers.
    FileHandle h = open_existing(path, 0, FILE_FLAG_BACKUP_SEMANTICS);
    if (!h) return std::unexpected(last_os_error());
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h.get(), &info)) return std::unexpected(last_os_error());
    return info.dwFileAttributes;
}

}  // namespace

std::expected<std::uint32_t, IoError> path_attributes(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::unexpected(last_os_error());
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return data.dwFileAttributes;
    return attributes_through_handle(path);
}

std::expected<std::uint32_t, IoError> path_attributes(std::string_view utf8_path) {
    std::expected<std::wstring, IoError> path = system_path(utf8_path);
    if (!path) return std::unexpected(path.error());
    return path_attributes(*path);
}

bool is_file(std::string_view utf8_path) {
    std::expected<std::uint32_t, IoError> attributes = path_attributes(utf8_path);
    return attributes && !(*attributes & ATTRIBUTE_FOLDER);
}

}  // namespace varnelo::win
