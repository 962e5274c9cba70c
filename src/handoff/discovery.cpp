#include "handoff/discovery.hpp"

#include "log/log.hpp"
#include "text/quoted_name.hpp"
#include "text/unicode.hpp"
#include "text/utf.hpp"

namespace varnelo {

std::optional<std::u16string_view> name_extension(std::u16string_view name) {
    std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

bool has_supported_extension(std::u16string_view name,
                             const std::vector<std::string>& support_extensions) {
    std::optional<std::u16string_view> extension = name_extension(name);
    if (!extension) return false;
    // Not a path-name comparison: the configured extensions are written in
    // lower case, and a name's is taken in its full lower case to meet them.
    std::string lowered = text::to_lower_full(text::utf16_to_utf8_lossy(*extension));
    for (const std::string& entry : support_extensions)
        if (entry == lowered) return true;
    return false;
}

std::optional<NcCandidate> pick_newest(const std::vector<NcCandidate>& candidates) {
    if (candidates.empty()) return std::nullopt;
    const NcCandidate* choice = &candidates.front();
    for (const NcCandidate& c : candidates)
        if (c.modified >= choice->modified) choice = &c;
    return *choice;
}

std::optional<NcCandidate> report_scan_outcome(const ScanOutcome& outcome) {
    if (std::holds_alternative<FolderNotFound>(outcome)) {
        LOG_WARN("Директория не найдена.");
        return std::nullopt;
    }
    if (std::holds_alternative<ListingFailed>(outcome)) {
        LOG_WARN("Файлов не найдено.");
        return std::nullopt;
    }
    std::optional<NcCandidate> newest = pick_newest(std::get<Candidates>(outcome).list);
    if (!newest) {
        LOG_WARN("Подходящих УП не найдено.");
        return std::nullopt;
    }
    LOG_INFO("Последний файл УП: " + text::quoted_name(newest->name_utf16));
    return newest;
}

}  // namespace varnelo
