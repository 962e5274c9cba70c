#include "win/file_handle_steps.hpp"

#include <windows.h>

#include <cstring>
#include <vector>

#include "base/deletion_choice.hpp"
#include "win/file_disposition.hpp"
#include "win/os_error.hpp"

namespace varnelo::win {
namespace {

// The older deletion, done when the last handle closes. A read-only file
// refuses it until it loses the flag. The flag belongs to the file, not to
// the name: it is put back when the deletion fails, and also once the name is
// marked when the file has other names (hard links), which keep it. Only the
// setting of the mark looks at the flag, not the close that removes the name.
StepOutcome delete_on_close(HANDLE h) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition))
        return {};
    IoError error = last_os_error();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return std::unexpected(error);
    DWORD attrs = info.dwFileAttributes;
    if (!set_file_attributes(h, attrs & ~DWORD(FILE_ATTRIBUTE_READONLY)))
        return std::unexpected(error);
    const bool marked =
        SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
    if (!marked) error = last_os_error();
    if (!marked || info.nNumberOfLinks > 1) (void)set_file_attributes(h, attrs);
    if (marked) return {};
    return std::unexpected(error);  // the deletion's error is the one told
}

bool is_read_only(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(h, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace

StepOutcome set_file_attributes(void* handle, std::uint32_t attributes) {
    FILE_BASIC_INFO basic{};  // zero times mean "leave unchanged"
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)) return {};
    return std::unexpected(last_os_error());
}

StepOutcome rename_by_handle(void* handle, const std::wstring& target, bool replace) {
    // The rename takes a name in the system's own form: \??\ and the full path.
    std::wstring name = L"\\??\\" + target;
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = DWORD(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), name.size() * sizeof(wchar_t));
    if (SetFileInformationByHandle(handle, FileRenameInfo, info, DWORD(buffer.size()))) return {};
    return std::unexpected(last_os_error());
}

StepOutcome delete_by_handle(void* handle) {
    // The older deletion leaves the name in place while an antivirus scan or
    // a backup agent holds the file open, and a new file cannot take it.
    DispositionInfoEx now{DISPOSITION_DELETE | DISPOSITION_POSIX_SEMANTICS |
                          DISPOSITION_IGNORE_READONLY_ATTRIBUTE};
    if (SetFileInformationByHandle(handle, FILE_INFO_BY_HANDLE_CLASS(DISPOSITION_INFO_EX), &now,
                                   sizeof now))
        return {};
    DWORD code = GetLastError();
    if (!use_older_deletion(code, is_read_only(handle))) return std::unexpected(os_error(code));
    return delete_on_close(handle);
}

}  // namespace varnelo::win
