#include "win/os_error.hpp"

#include <windows.h>

#include "base/os_codes.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

// The portable core names these codes by number; each must be the system's.
static_assert(WIN_INVALID_FUNCTION == ERROR_INVALID_FUNCTION);
static_assert(WIN_FILE_NOT_FOUND == ERROR_FILE_NOT_FOUND);
static_assert(WIN_PATH_NOT_FOUND == ERROR_PATH_NOT_FOUND);
static_assert(WIN_INVALID_DRIVE == ERROR_INVALID_DRIVE);
static_assert(WIN_NOT_SUPPORTED == ERROR_NOT_SUPPORTED);
static_assert(WIN_BAD_NETPATH == ERROR_BAD_NETPATH);
static_assert(WIN_BAD_NET_NAME == ERROR_BAD_NET_NAME);
static_assert(WIN_ACCESS_DENIED == ERROR_ACCESS_DENIED);
static_assert(WIN_CANT_ACCESS_FILE == ERROR_CANT_ACCESS_FILE);
static_assert(WIN_WRITE_PROTECT == ERROR_WRITE_PROTECT);
static_assert(WIN_SHARING_VIOLATION == ERROR_SHARING_VIOLATION);
static_assert(WIN_LOCK_VIOLATION == ERROR_LOCK_VIOLATION);
static_assert(WIN_FILE_EXISTS == ERROR_FILE_EXISTS);
static_assert(WIN_ALREADY_EXISTS == ERROR_ALREADY_EXISTS);
static_assert(WIN_INVALID_PARAMETER == ERROR_INVALID_PARAMETER);
static_assert(WIN_INVALID_NAME == ERROR_INVALID_NAME);
static_assert(WIN_BAD_PATHNAME == ERROR_BAD_PATHNAME);
static_assert(WIN_FILENAME_EXCED_RANGE == ERROR_FILENAME_EXCED_RANGE);
static_assert(WIN_DIR_NOT_EMPTY == ERROR_DIR_NOT_EMPTY);
static_assert(WIN_DIRECTORY == ERROR_DIRECTORY);
static_assert(WIN_HANDLE_DISK_FULL == ERROR_HANDLE_DISK_FULL);
static_assert(WIN_DISK_FULL == ERROR_DISK_FULL);
static_assert(WIN_NOT_ENOUGH_MEMORY == ERROR_NOT_ENOUGH_MEMORY);
static_assert(WIN_OUTOFMEMORY == ERROR_OUTOFMEMORY);
static_assert(WIN_BAD_FORMAT == ERROR_BAD_FORMAT);
static_assert(WIN_INVALID_EXE_SIGNATURE == ERROR_INVALID_EXE_SIGNATURE);
static_assert(WIN_BAD_EXE_FORMAT == ERROR_BAD_EXE_FORMAT);
static_assert(WIN_EXE_MACHINE_TYPE_MISMATCH == ERROR_EXE_MACHINE_TYPE_MISMATCH);
static_assert(WIN_BROKEN_PIPE == ERROR_BROKEN_PIPE);
static_assert(WIN_NO_DATA == ERROR_NO_DATA);
static_assert(WIN_WAIT_TIMEOUT == WAIT_TIMEOUT);
static_assert(WIN_TIMEOUT == ERROR_TIMEOUT);
static_assert(WIN_OPERATION_ABORTED == ERROR_OPERATION_ABORTED);
static_assert(WIN_CANT_RESOLVE_FILENAME == ERROR_CANT_RESOLVE_FILENAME);

std::string system_message(std::uint32_t code) {
    wchar_t buf[2048];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, buf, DWORD(std::size(buf)), nullptr);
    if (n == 0) {
        DWORD lookup_error = GetLastError();
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
               std::to_string(lookup_error) + ")";
    }
    std::wstring_view text(buf, n);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\r' || text.back() == L'\n'))
        text.remove_suffix(1);
    return from_wide(text);
}

IoError os_error(std::uint32_t code) { return IoError::os(code, system_message(code)); }

IoError last_os_error() { return os_error(GetLastError()); }

}  // namespace varnelo::win
