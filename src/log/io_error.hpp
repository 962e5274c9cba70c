#pragma once
// An input/output error as the tool meets it, and the two textual forms in
// which errors, step outcomes and started processes appear in debug records.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace varnelo {

/// Either an operating-system error (code, category, system message) or a
/// fixed-text error of the tool's own operations (category, fixed text).
struct IoError {
    std::optional<std::uint32_t> code;  ///< set for an operating-system error
    std::string kind;                   ///< category name, e.g. "NotFound"
    std::string message;                ///< system message or fixed text

    /// An operating-system error; the category comes from the code.
    static IoError os(std::uint32_t code, std::string system_message);
    /// A fixed-text error.
    static IoError fixed(std::string kind, std::string text);

    bool operator==(const IoError&) const = default;
};

/// The outcome of a file-system step that yields no value.
using StepOutcome = std::expected<void, IoError>;

/// A process that was started and released at once.
struct StartedProcess {};

/// Category name of a Windows error code ("NotFound", "PermissionDenied", ...).
std::string io_error_kind(std::uint32_t code);

/// One-line form: system message and " (os error N)", or the fixed text.
std::string error_text(const IoError& error);

/// Multi-line forms, lines joined by "\n", no final line feed.
std::string debug_description(const StepOutcome& outcome);
std::string debug_description(const IoError& error);
std::string debug_description(const StartedProcess& process);

}  // namespace varnelo
