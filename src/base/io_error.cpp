#include "base/io_error.hpp"

#include <array>
#include <utility>

#include "base/os_codes.hpp"

namespace varnelo {
namespace {

struct KindOf {
    std::uint32_t code;
    ErrorKind kind;
};

// Windows error codes a file, folder or process operation commonly returns.
constexpr std::array KINDS{
    KindOf{WIN_FILE_NOT_FOUND, ErrorKind::NotFound},
    KindOf{WIN_PATH_NOT_FOUND, ErrorKind::NotFound},
    KindOf{WIN_INVALID_DRIVE, ErrorKind::NotFound},
    KindOf{WIN_BAD_NETPATH, ErrorKind::NotFound},
    KindOf{WIN_BAD_NET_NAME, ErrorKind::NotFound},
    KindOf{WIN_ACCESS_DENIED, ErrorKind::PermissionDenied},
    KindOf{WIN_CANT_ACCESS_FILE, ErrorKind::PermissionDenied},
    KindOf{WIN_WRITE_PROTECT, ErrorKind::ReadOnlyFilesystem},
    KindOf{WIN_SHARING_VIOLATION, ErrorKind::ResourceBusy},
    KindOf{WIN_LOCK_VIOLATION, ErrorKind::ResourceBusy},
    KindOf{WIN_FILE_EXISTS, ErrorKind::AlreadyExists},
    KindOf{WIN_ALREADY_EXISTS, ErrorKind::AlreadyExists},
    KindOf{WIN_INVALID_PARAMETER, ErrorKind::InvalidInput},
    KindOf{WIN_INVALID_NAME, ErrorKind::InvalidFilename},
    KindOf{WIN_BAD_PATHNAME, ErrorKind::InvalidFilename},
    KindOf{WIN_FILENAME_EXCED_RANGE, ErrorKind::InvalidFilename},
    KindOf{WIN_DIR_NOT_EMPTY, ErrorKind::DirectoryNotEmpty},
    KindOf{WIN_DIRECTORY, ErrorKind::NotADirectory},
    KindOf{WIN_HANDLE_DISK_FULL, ErrorKind::StorageFull},
    KindOf{WIN_DISK_FULL, ErrorKind::StorageFull},
    KindOf{WIN_NOT_ENOUGH_MEMORY, ErrorKind::OutOfMemory},
    KindOf{WIN_OUTOFMEMORY, ErrorKind::OutOfMemory},
    KindOf{WIN_BAD_FORMAT, ErrorKind::InvalidExecutable},
    KindOf{WIN_INVALID_EXE_SIGNATURE, ErrorKind::InvalidExecutable},
    KindOf{WIN_BAD_EXE_FORMAT, ErrorKind::InvalidExecutable},
    KindOf{WIN_EXE_MACHINE_TYPE_MISMATCH, ErrorKind::InvalidExecutable},
    KindOf{WIN_BROKEN_PIPE, ErrorKind::BrokenPipe},
    KindOf{WIN_NO_DATA, ErrorKind::BrokenPipe},
    KindOf{WIN_WAIT_TIMEOUT, ErrorKind::TimedOut},
    KindOf{WIN_TIMEOUT, ErrorKind::TimedOut},
    KindOf{WIN_OPERATION_ABORTED, ErrorKind::Interrupted},
    KindOf{WIN_CANT_RESOLVE_FILENAME, ErrorKind::FilesystemLoop},
};

}  // namespace

std::string_view kind_name(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NotFound:
            return "NotFound";
        case ErrorKind::PermissionDenied:
            return "PermissionDenied";
        case ErrorKind::AlreadyExists:
            return "AlreadyExists";
        case ErrorKind::InvalidInput:
            return "InvalidInput";
        case ErrorKind::InvalidFilename:
            return "InvalidFilename";
        case ErrorKind::WriteZero:
            return "WriteZero";
        case ErrorKind::Interrupted:
            return "Interrupted";
        case ErrorKind::ReadOnlyFilesystem:
            return "ReadOnlyFilesystem";
        case ErrorKind::ResourceBusy:
            return "ResourceBusy";
        case ErrorKind::DirectoryNotEmpty:
            return "DirectoryNotEmpty";
        case ErrorKind::NotADirectory:
            return "NotADirectory";
        case ErrorKind::StorageFull:
            return "StorageFull";
        case ErrorKind::OutOfMemory:
            return "OutOfMemory";
        case ErrorKind::InvalidExecutable:
            return "InvalidExecutable";
        case ErrorKind::BrokenPipe:
            return "BrokenPipe";
        case ErrorKind::TimedOut:
            return "TimedOut";
        case ErrorKind::FilesystemLoop:
            return "FilesystemLoop";
        case ErrorKind::Other:
            break;
    }
    return "Other";
}

ErrorKind kind_of_os_code(std::uint32_t code) {
    for (const KindOf& k : KINDS)
        if (k.code == code) return k.kind;
    return ErrorKind::Other;
}

IoError IoError::os(std::uint32_t code, std::string system_message) {
    return IoError{code, kind_of_os_code(code), std::move(system_message)};
}

IoError IoError::fixed(ErrorKind kind, std::string text) {
    return IoError{std::nullopt, kind, std::move(text)};
}

}  // namespace varnelo
