#include "win/file_attributes.hpp"

#include <windows.h>

#include "win/system_path.hpp"
#include "win/unique_handle.hpp"

static_assert(varnelo::win::ATTRIBUTE_FOLDER == FILE_ATTRIBUTE_DIRECTORY);
static_assert(varnelo::win::ATTRIBUTE_REPARSE_POINT == FILE_ATTRIBUTE_REPARSE_POINT);

namespace varnelo::win {
namespace {

// What a link leads to shows only through a handle opened on it.
std::optional<std::uint32_t> attributes_through_handle(const std::wstring& path) {
    // No access rights asked: reading attributes needs none, and a file open
    // elsewhere without sharing still answers.
    FileHandle h(CreateFileW(path.c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
    return info.dwFileAttributes;
}

}  // namespace

std::optional<std::uint32_t> path_attributes(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return data.dwFileAttributes;
    return attributes_through_handle(path);
}

std::optional<std::uint32_t> path_attributes(std::string_view utf8_path) {
    std::expected<std::wstring, IoError> path = system_path(utf8_path);
    if (!path) return std::nullopt;
    return path_attributes(*path);
}

bool is_file(std::string_view utf8_path) {
    std::optional<std::uint32_t> attributes = path_attributes(utf8_path);
    return attributes && !(*attributes & ATTRIBUTE_FOLDER);
}

}  // namespace varnelo::win
