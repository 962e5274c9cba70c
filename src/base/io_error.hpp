#pragma once
// The error and outcome values every layer passes up: an input/output error
// as the tool meets it, the outcome of a step. Nothing here depends on any
// other part of the program.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace varnelo {

/// The category of an input/output error.
enum class ErrorKind {
    NotFound,
    PermissionDenied,
    AlreadyExists,
    InvalidInput,
    InvalidFilename,
    WriteZero,
    Interrupted,
    ReadOnlyFilesystem,
    ResourceBusy,
    DirectoryNotEmpty,
    NotADirectory,
    StorageFull,
    OutOfMemory,
    InvalidExecutable,
    BrokenPipe,
    TimedOut,
    FilesystemLoop,
    Other,
};

/// The category's name as debug descriptions show it ("NotFound", ...).
std::string_view kind_name(ErrorKind kind);

/// The category of a Windows error code.
ErrorKind kind_of_os_code(std::uint32_t code);

/// Either an operating-system error (code, category, system message) or a
/// fixed-text error of the tool's own operations (category, fixed text).
struct IoError {
    std::optional<std::uint32_t> code;  ///< set for an operating-system error
    ErrorKind kind = ErrorKind::Other;
    std::string message;  ///< system message or fixed text

    /// An operating-system error; the category comes from the code.
    static IoError os(std::uint32_t code, std::string system_message);
    /// A fixed-text error.
    static IoError fixed(ErrorKind kind, std::string text);

    bool operator==(const IoError&) const = default;
};

/// The outcome of a file-system step that yields no value.
using StepOutcome = std::expected<void, IoError>;

}  // namespace varnelo
