#include "base/io_error.hpp"

#include <array>
#include <utility>

namespace varnelo {
namespace {

struct KindOf {
    std::uint32_t code;
    ErrorKind kind;
};

// Windows error codes a file, folder or process operation commonly returns.
constexpr std::array KINDS{
    KindOf{2, ErrorKind::NotFound},             // ERROR_FILE_NOT_FOUND
    KindOf{3, ErrorKind::NotFound},             // ERROR_PATH_NOT_FOUND
    KindOf{15, ErrorKind::NotFound},            // ERROR_INVALID_DRIVE
    KindOf{53, ErrorKind::NotFound},            // ERROR_BAD_NETPATH
    KindOf{67, ErrorKind::NotFound},            // ERROR_BAD_NET_NAME
    KindOf{5, ErrorKind::PermissionDenied},     // ERROR_ACCESS_DENIED
    KindOf{1920, ErrorKind::PermissionDenied},  // ERROR_CANT_ACCESS_FILE
    KindOf{19, ErrorKind::ReadOnlyFilesystem},  // ERROR_WRITE_PROTECT
    KindOf{32, ErrorKind::ResourceBusy},        // ERROR_SHARING_VIOLATION
    KindOf{33, ErrorKind::ResourceBusy},        // ERROR_LOCK_VIOLATION
    KindOf{80, ErrorKind::AlreadyExists},       // ERROR_FILE_EXISTS
    KindOf{183, ErrorKind::AlreadyExists},      // ERROR_ALREADY_EXISTS
    KindOf{87, ErrorKind::InvalidInput},        // ERROR_INVALID_PARAMETER
    KindOf{123, ErrorKind::InvalidFilename},    // ERROR_INVALID_NAME
    KindOf{161, ErrorKind::InvalidFilename},    // ERROR_BAD_PATHNAME
    KindOf{206, ErrorKind::InvalidFilename},    // ERROR_FILENAME_EXCED_RANGE
    KindOf{145, ErrorKind::DirectoryNotEmpty},  // ERROR_DIR_NOT_EMPTY
    KindOf{267, ErrorKind::NotADirectory},      // ERROR_DIRECTORY
    KindOf{39, ErrorKind::StorageFull},         // ERROR_HANDLE_DISK_FULL
    KindOf{112, ErrorKind::StorageFull},        // ERROR_DISK_FULL
    KindOf{8, ErrorKind::OutOfMemory},          // ERROR_NOT_ENOUGH_MEMORY
    KindOf{14, ErrorKind::OutOfMemory},         // ERROR_OUTOFMEMORY
    KindOf{11, ErrorKind::InvalidExecutable},   // ERROR_BAD_FORMAT
    KindOf{191, ErrorKind::InvalidExecutable},  // ERROR_INVALID_EXE_SIGNATURE
    KindOf{193, ErrorKind::InvalidExecutable},  // ERROR_BAD_EXE_FORMAT
    KindOf{216, ErrorKind::InvalidExecutable},  // ERROR_EXE_MACHINE_TYPE_MISMATCH
    KindOf{109, ErrorKind::BrokenPipe},         // ERROR_BROKEN_PIPE
    KindOf{232, ErrorKind::BrokenPipe},         // ERROR_NO_DATA
    KindOf{258, ErrorKind::TimedOut},           // WAIT_TIMEOUT
    KindOf{1460, ErrorKind::TimedOut},          // ERROR_TIMEOUT
    KindOf{995, ErrorKind::Interrupted},        // ERROR_OPERATION_ABORTED
    KindOf{1921, ErrorKind::FilesystemLoop},    // ERROR_CANT_RESOLVE_FILENAME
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
