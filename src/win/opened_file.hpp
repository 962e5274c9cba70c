#pragma once
// A file held open by handle, so that what is done to it afterwards (rename,
// delete) reaches the very file that was opened, not whatever stands at its
// path by then. A link is held as the link itself: setting it aside moves or
// deletes the link and never the file it leads to.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "base/io_error.hpp"
#include "win/security_info.hpp"
#include "win/unique_handle.hpp"

namespace varnelo::win {

/// An open file handle; closed when the object goes.
class OpenedFile {
public:
    /// Opens an existing file for reading, sharing it fully with others. It
    /// asks for the rights to rename and delete it too, and makes do without
    /// them where the file's permissions or another program's sharing refuse them.
    static std::expected<OpenedFile, IoError> open_for_reading(const std::string& path);

    /// Opens the entry at a path (a link as the link) only to rename or delete it.
    static std::expected<OpenedFile, IoError> open_entry(const std::string& path);

    /// Reads from the start up to `most` bytes, or to the end when it comes first.
    std::expected<std::string, IoError> read(std::size_t most);

    /// Renames the file to `target`, replacing a file there. A read-only
    /// target loses its flag first and gets it back when the rename fails.
    StepOutcome rename_to(const std::string& target);

    /// Deletes the file, read-only or not: its name goes when this handle
    /// closes where the system offers that, else when the last handle to it closes.
    StepOutcome mark_for_deletion();

    /// True when `path` names this same file (same volume, same file index).
    bool is_at(const std::string& path) const;

    /// Owner, access list and count of names (hard links) of the entry held,
    /// and for a link also of the file it leads to, read through the handles
    /// the file is read by.
    std::expected<std::vector<ObjectSecurity>, IoError> security() const;

private:
    OpenedFile(std::wstring path, FileHandle entry, std::uint32_t refusal)
        : path_(std::move(path)), entry_(std::move(entry)), refusal_(refusal) {}
    StepOutcome check_entry_itself() const;

    std::wstring path_;      // as it was opened
    FileHandle entry_;       // the entry at the path, a link as the link
    FileHandle content_;     // what a link leads to, for reading; none: read the entry
    std::uint32_t refusal_;  // why the rights to rename and delete were refused; 0: granted
};

}  // namespace varnelo::win
