#include "handoff/discovery.hpp"

#include "log/log.hpp"
#include "text/quoted_name.hpp"
#include "text/unicode.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::u16string_view> name_extension(std::u16string_view name) {
    std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

bool has_supported_extension(std::u16string_view name,
                             const std::vector<std::string>& support_extensions) {
    std::optional<std::u16string_view> extension = name_extension(name);
    if (!extension) return false;
    std::string lowered = text::to_lower_full(text::utf16_to_utf8_lossy(*extension));
    for (const std::string& entry : support_extensions)
        if (entry == lowered) return true;
    return false;
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    bool ends_in_separator = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    bool bare_drive = folder.size() == 2 && is_ascii_letter(folder[0]) && folder[1] == ':';
    if (!ends_in_separator && !bare_drive) path += '\\';
    path += name;
    return path;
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
