#include "win/file_delete.hpp"

#include "win/opened_file.hpp"

namespace varnelo::win {

// Through a handle on the entry itself: a link is deleted as the link, and
// never, on a system that would follow it, as the file it leads to.
StepOutcome delete_file(const std::string& path) {
    std::expected<OpenedFile, IoError> entry = OpenedFile::open_entry(path);
    if (!entry) return std::unexpected(entry.error());
    return entry->mark_for_deletion();  // done when the handle closes, on return
}

}  // namespace varnelo::win
