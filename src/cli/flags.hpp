#pragma once
// The flags the command accepts and the reading of the words after the
// program name into Args, help or version requests, or a usage error.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/args.hpp"

namespace varnelo {

/// Every flag; the own flags first, in the order of Args, then help and version.
enum class FlagId : std::uint8_t { Debug, Reset, Config, Help, Version };

struct FlagSpec {
    FlagId id;
    char short_name;
    std::string_view long_name;  ///< also the flag's identifier
    std::string_view help;
    int display_order;  ///< help lists by this, then by short letter ignoring case
};

/// The flags in the order used for suggestions.
inline constexpr std::array<FlagSpec, 5> FLAGS{{
    {FlagId::Debug, 'd', "debug", "Print debug messages", 0},
    {FlagId::Reset, 'r', "reset", "Reset to default settings", 1},
    {FlagId::Config, 'c', "config", "Open config file", 2},
    {FlagId::Help, 'h', "help", "Print help", 999},
    {FlagId::Version, 'V', "version", "Print version", 999},
}};

/// The table entry of a flag.
const FlagSpec& flag_spec(FlagId id);

struct HelpRequested {
    bool operator==(const HelpRequested&) const = default;
};

struct VersionRequested {
    bool operator==(const VersionRequested&) const = default;
};

enum class UsageErrorKind {
    UnknownLong,     ///< "--name" that no flag has
    UnknownShort,    ///< a letter that no flag has
    UnexpectedWord,  ///< a word that is no flag at all
    ValueAttached,   ///< "--name=value" for a known name
    Repeated,        ///< an own flag given a second time
};

/// A rejected command line, as data; usage_error_text() gives its report.
struct UsageError {
    UsageErrorKind kind;
    std::string offending;             ///< the word, "--name", "-x", or the attached value
    std::optional<FlagId> flag;        ///< the flag of ValueAttached and Repeated
    std::optional<FlagId> suggestion;  ///< a similar long flag, for UnknownLong
    std::vector<FlagId> usage;         ///< flags for the usage line; empty: "[OPTIONS]"

    bool operator==(const UsageError&) const = default;
};

using ParseOutcome = std::variant<Args, HelpRequested, VersionRequested, UsageError>;

/// Reads the words after the program word; the first word that decides ends it.
ParseOutcome parse_flags(std::span<const std::u16string> words);

/// The long flag most similar to a mistyped name (score above 0.7; on a tie
/// the later flag), or nothing.
std::optional<FlagId> suggest_long_flag(std::string_view typed);

}  // namespace varnelo
