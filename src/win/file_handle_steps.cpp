#include "win/file_handle_steps.hpp"

#include <windows.h>

#include <cstring>
#include <vector>

#include "base/deletion_choice.hpp"
#include "win/os_error.hpp"

namespace varnelo::win {
namespace {

// The deletion that removes the name at once. MinGW's headers declare these
// only for builds aimed at Windows 10 and later, and this program runs from
// Windows 7 on, so they are spelled out here with the values Windows gives
// them: FileDispositionInfoEx follows FileIdExtdDirectoryRestartInfo (20);
// the flags came with Windows 10 1607, the one for read-only files with 1809.
constexpr auto DISPOSITION_INFO_EX = FILE_INFO_BY_HANDLE_CLASS(21);
constexpr DWORD DISPOSITION_DELETE = 0x1;
constexpr DWORD DISPOSITION_POSIX_SEMANTICS = 0x2;
constexpr DWORD DISPOSITION_IGNORE_READONLY_ATTRIBUTE = 0x10;
struct DispositionInfoEx {
    DWORD Flags;
};

// The older deletion, done when the last handle closes; a read-only file
// refuses it until it loses the flag, which it gets back on failure.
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
    if (SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition))
        return {};
    error = last_os_error();
    (void)set_file_attributes(h, attrs);  // put back; the deletion's error is the one told
    return std::unexpected(error);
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
    if (SetFileInformationByHandle(handle, DISPOSITION_INFO_EX, &now, sizeof now)) return {};
    DWORD code = GetLastError();
    if (!use_older_deletion(code)) return std::unexpected(os_error(code));
    return delete_on_close(handle);
}

}  // namespace varnelo::win
