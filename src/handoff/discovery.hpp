#pragma once
// Finding the NC program the CAM system wrote last: the newest regular file
// of the output folder (its top level only) with an accepted extension.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/path.hpp"

namespace varnelo {

using text::join_path;

/// One accepted entry of the output folder.
struct NcCandidate {
    std::string path;           ///< the output folder as configured, joined with the name
    std::string name;           ///< the name as UTF-8 (an unpaired surrogate as U+FFFD)
    std::u16string name_utf16;  ///< the name exactly as the listing gave it
    std::int64_t modified = 0;  ///< last-write time, 100 ns units since 1601

    bool operator==(const NcCandidate&) const = default;
};

/// The output folder does not name an existing folder.
struct FolderNotFound {
    bool operator==(const FolderNotFound&) const = default;
};

/// The folder exists but its listing could not be opened.
struct ListingFailed {
    bool operator==(const ListingFailed&) const = default;
};

/// The folder was listed: the accepted entries in listing order.
struct Candidates {
    std::vector<NcCandidate> list;

    bool operator==(const Candidates&) const = default;
};

/// What scanning the output folder gave.
using ScanOutcome = std::variant<FolderNotFound, ListingFailed, Candidates>;

/// The part of a name after its last "."; nothing when there is no dot or the
/// only candidate dot starts the name (".nc" has no extension, "PART." an empty one).
std::optional<std::u16string_view> name_extension(std::u16string_view name);

/// True when the name's extension, fully lower-cased, equals one of the
/// entries byte for byte; the entries are taken as written.
bool has_supported_extension(std::u16string_view name,
                             const std::vector<std::string>& support_extensions);

/// The candidate with the greatest time; of equal times, the later listed.
std::optional<NcCandidate> pick_newest(const std::vector<NcCandidate>& candidates);

/// Chooses from a scan outcome and writes the one record that reports it.
std::optional<NcCandidate> report_scan_outcome(const ScanOutcome& outcome);

}  // namespace varnelo
