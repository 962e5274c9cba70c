#include "handoff/discovery_win.hpp"
#include "text/utf.hpp"
#include "win/file_attributes.hpp"
#include "win/folder_listing.hpp"
#include "win/system_path.hpp"
#include "win/wide.hpp"

namespace varnelo {

ScanOutcome scan_output_folder(std::string_view output_path,
                               const std::vector<std::string>& support_extensions) {
    // A path the system cannot use (one holding a NUL) names no folder.
    std::expected<std::wstring, IoError> folder_path = win::system_path(output_path);
    if (!folder_path) return FolderNotFound{};
    std::expected<std::uint32_t, IoError> folder = win::path_attributes(*folder_path);
    if (!folder || !(*folder & win::ATTRIBUTE_FOLDER)) return FolderNotFound{};

    // Every entry's path starts the same way; the name is appended to a copy.
    const std::string prefix = join_path(output_path, "");
    const std::wstring wide_prefix = *win::system_path(prefix);  // no NUL: checked above

    std::expected<win::FolderListing, IoError> listing =
        win::FolderListing::open(wide_prefix + L"*");
    if (!listing) return ListingFailed{};

    Candidates accepted;
    win::ListedEntry entry;
    std::wstring full_path;
    while (listing->next(entry)) {
        if (entry.name == L"." || entry.name == L"..") continue;
        full_path.assign(wide_prefix).append(entry.name);
        // The file test comes first, so every entry costs exactly one query.
        std::expected<std::uint32_t, IoError> attributes = win::path_attributes(full_path);
        if (!attributes || (*attributes & win::ATTRIBUTE_FOLDER)) continue;
        std::u16string_view name = win::as_utf16(entry.name);
        if (!has_supported_extension(name, support_extensions)) continue;
        std::string utf8_name = text::utf16_to_utf8_lossy(name);
        accepted.list.push_back(NcCandidate{prefix + utf8_name, std::move(utf8_name),
                                            std::u16string(name), entry.last_write});
    }
    return accepted;
}

std::optional<NcCandidate> find_latest_nc_program(
    std::string_view output_path, const std::vector<std::string>& support_extensions) {
    return report_scan_outcome(scan_output_folder(output_path, support_extensions));
}

}  // namespace varnelo
