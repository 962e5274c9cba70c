#include "win/file_remove.hpp"

#include <windows.h>

#include "win/os_error.hpp"
#include "win/system_path.hpp"

namespace varnelo::win {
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
    // DeleteFileW refuses a read-only file until it loses the flag.
    SetFileAttributesW(wide.c_str(), attrs & ~DWORD(FILE_ATTRIBUTE_READONLY));
    if (DeleteFileW(wide.c_str())) return {};
    IoError error = last_os_error();
    SetFileAttributesW(wide.c_str(), attrs);  // leave the file as it was found
    return std::unexpected(error);
}

}  // namespace varnelo::win
