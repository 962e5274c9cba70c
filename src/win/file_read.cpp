#include "win/file_read.hpp"

#include <windows.h>

#include "win/system_path.hpp"

namespace varnelo::win {

bool is_regular_file(const std::string& path) {
    std::expected<std::wstring, IoError> checked = system_path(path);
    if (!checked) return false;
    const std::wstring& wide = *checked;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link: what counts is what it points to, which only an open shows.
        HANDLE h =
            CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        BOOL ok = GetFileInformationByHandle(h, &info);
        CloseHandle(h);
        if (!ok) return false;
        attributes = info.dwFileAttributes;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace varnelo::win
