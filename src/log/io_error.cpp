#include "log/io_error.hpp"

#include <array>
#include <utility>

#include "text/quoted_name.hpp"

namespace varnelo {
namespace {

struct KindOf {
    std::uint32_t code;
    const char* kind;
};

// Windows error codes a file, folder or process operation commonly returns.
constexpr std::array KINDS{
    KindOf{2, "NotFound"},             // ERROR_FILE_NOT_FOUND
    KindOf{3, "NotFound"},             // ERROR_PATH_NOT_FOUND
    KindOf{15, "NotFound"},            // ERROR_INVALID_DRIVE
    KindOf{53, "NotFound"},            // ERROR_BAD_NETPATH
    KindOf{67, "NotFound"},            // ERROR_BAD_NET_NAME
    KindOf{5, "PermissionDenied"},     // ERROR_ACCESS_DENIED
    KindOf{1920, "PermissionDenied"},  // ERROR_CANT_ACCESS_FILE
    KindOf{19, "ReadOnlyFilesystem"},  // ERROR_WRITE_PROTECT
    KindOf{32, "ResourceBusy"},        // ERROR_SHARING_VIOLATION
    KindOf{33, "ResourceBusy"},        // ERROR_LOCK_VIOLATION
    KindOf{80, "AlreadyExists"},       // ERROR_FILE_EXISTS
    KindOf{183, "AlreadyExists"},      // ERROR_ALREADY_EXISTS
    KindOf{87, "InvalidInput"},        // ERROR_INVALID_PARAMETER
    KindOf{123, "InvalidFilename"},    // ERROR_INVALID_NAME
    KindOf{161, "InvalidFilename"},    // ERROR_BAD_PATHNAME
    KindOf{206, "InvalidFilename"},    // ERROR_FILENAME_EXCED_RANGE
    KindOf{145, "DirectoryNotEmpty"},  // ERROR_DIR_NOT_EMPTY
    KindOf{267, "NotADirectory"},      // ERROR_DIRECTORY
    KindOf{39, "StorageFull"},         // ERROR_HANDLE_DISK_FULL
    KindOf{112, "StorageFull"},        // ERROR_DISK_FULL
    KindOf{8, "OutOfMemory"},          // ERROR_NOT_ENOUGH_MEMORY
    KindOf{14, "OutOfMemory"},         // ERROR_OUTOFMEMORY
    KindOf{11, "InvalidExecutable"},   // ERROR_BAD_FORMAT
    KindOf{191, "InvalidExecutable"},  // ERROR_INVALID_EXE_SIGNATURE
    KindOf{193, "InvalidExecutable"},  // ERROR_BAD_EXE_FORMAT
    KindOf{216, "InvalidExecutable"},  // ERROR_EXE_MACHINE_TYPE_MISMATCH
    KindOf{109, "BrokenPipe"},         // ERROR_BROKEN_PIPE
    KindOf{232, "BrokenPipe"},         // ERROR_NO_DATA
    KindOf{258, "TimedOut"},           // WAIT_TIMEOUT
    KindOf{1460, "TimedOut"},          // ERROR_TIMEOUT
    KindOf{995, "Interrupted"},        // ERROR_OPERATION_ABORTED
    KindOf{1921, "FilesystemLoop"},    // ERROR_CANT_RESOLVE_FILENAME
};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    text::append_unicode_escape(out, c);
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

// Every line indented by four spaces, the last one followed by a comma.
std::string nested(const std::string& block) {
    std::string out = "    ";
    for (char c : block) {
        out += c;
        if (c == '\n') out += "    ";
    }
    return out + ",";
}

}  // namespace

IoError IoError::os(std::uint32_t code, std::string system_message) {
    return IoError{code, io_error_kind(code), std::move(system_message)};
}

IoError IoError::fixed(std::string kind, std::string text) {
    return IoError{std::nullopt, std::move(kind), std::move(text)};
}

std::string io_error_kind(std::uint32_t code) {
    for (const KindOf& k : KINDS)
        if (k.code == code) return k.kind;
    return "Other";
}

std::string error_text(const IoError& error) {
    if (error.code) return error.message + " (os error " + std::to_string(*error.code) + ")";
    return error.message;
}

std::string debug_description(const IoError& error) {
    if (error.code) {
        return "Os {\n    code: " + std::to_string(*error.code) + ",\n    kind: " + error.kind +
               ",\n    message: " + quoted(error.message) + ",\n}";
    }
    return "Error {\n    kind: " + error.kind + ",\n    message: " + quoted(error.message) + ",\n}";
}

std::string debug_description(const StepOutcome& outcome) {
    if (outcome) return "Ok(\n    (),\n)";
    return "Err(\n" + nested(debug_description(outcome.error())) + "\n)";
}

std::string debug_description(const StartedProcess&) {
    return "Child {\n    stdin: None,\n    stdout: None,\n    stderr: None,\n    ..\n}";
}

}  // namespace varnelo
