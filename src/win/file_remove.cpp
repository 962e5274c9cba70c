#include "win/file_remove.hpp"

#include <windows.h>

#include "win/os_error.hpp"
#include "win/system_path.hpp"

namespace varnelo::win {
namespace {

// DeleteFileW and a replacing MoveFileExW refuse read-only files.
void clear_read_only(const std::wstring& path) {
    DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path.c_str(), attrs & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

}  // namespace

StepOutcome delete_file(const std::string& path) {
    std::expected<std::wstring, IoError> checked = system_path(path);
    if (!checked) return std::unexpected(checked.error());
    const std::wstring& wide = *checked;
    if (DeleteFileW(wide.c_str())) return {};
    DWORD code = GetLastError();
    if (code != ERROR_ACCESS_DENIED) return std::unexpected(os_error(code));
    DWORD attrs = GetFileAttributesW(wide.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_READONLY) ||
        (attrs & FILE_ATTRIBUTE_DIRECTORY))
        return std::unexpected(os_error(code));
    clear_read_only(wide);
    if (DeleteFileW(wide.c_str())) return {};
    IoError error = last_os_error();
    SetFileAttributesW(wide.c_str(), attrs);  // leave the file as it was found
    return std::unexpected(error);
}

StepOutcome rename_replacing(const std::string& from, const std::string& to) {
    std::expected<std::wstring, IoError> wide_from = system_path(from);
    if (!wide_from) return std::unexpected(wide_from.error());
    std::expected<std::wstring, IoError> wide_to = system_path(to);
    if (!wide_to) return std::unexpected(wide_to.error());
    clear_read_only(*wide_to);
    if (MoveFileExW(wide_from->c_str(), wide_to->c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
    return std::unexpected(last_os_error());
}

}  // namespace varnelo::win
