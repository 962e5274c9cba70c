#pragma once
// The file-system steps the configuration store takes, behind one interface:
// store_win.cpp binds them to the system, tests to a folder they script.

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/io_error.hpp"
#include "config/trust.hpp"

namespace varnelo {

/// A new file opened for writing; closed when the object goes.
class WrittenFile {
public:
    virtual ~WrittenFile() = default;
    /// One write call: the count of bytes it took, or its error.
    virtual std::expected<std::size_t, IoError> write_once(std::string_view bytes) = 0;
    /// Puts what was written on the disk itself, not only in the system's cache.
    virtual StepOutcome flush() = 0;
    /// Gives this file the name `target` when nothing stands there; a file
    /// (or link) already there stays, and the rename fails.
    virtual StepOutcome rename_without_replacing(const std::string& target) = 0;
    /// Marks this file for deletion; it goes once it is closed.
    virtual StepOutcome mark_for_deletion() = 0;
};

/// A file opened for reading. It stays open while the store decides what to
/// do with it, so that a file which does not decode is moved or deleted as
/// the very file that was read, whatever has come to stand at its path since.
/// Closed when the object goes.
class FileForReading {
public:
    virtual ~FileForReading() = default;
    /// The content, but no more than `most` bytes.
    virtual std::expected<std::string, IoError> read(std::size_t most) = 0;
    /// Renames this file (a link as the link) to `target`, replacing a file
    /// there, read-only or not.
    virtual StepOutcome rename_to(const std::string& target) = 0;
    /// Marks this file (a link as the link) for deletion, read-only or not;
    /// the system deletes it once it is closed.
    virtual StepOutcome mark_for_deletion() = 0;
    /// True while `path` still names this file.
    virtual bool is_at(const std::string& path) = 0;
    /// Owner, access list and count of names (hard links) of this very file;
    /// for a link, of the link and then of the file it leads to.
    virtual std::expected<std::vector<ObjectSecurity>, IoError> security() = 0;
};

/// The file system as the store sees it.
class ConfigFiles {
public:
    virtual ~ConfigFiles() = default;
    /// The path's file-system information can be read.
    virtual bool path_exists(const std::string& path) = 0;
    /// The path names a file (not a folder), links followed.
    virtual bool is_file(const std::string& path) = 0;
    /// Creates the folder and its missing parents; an existing folder is success.
    virtual StepOutcome create_folder_and_parents(const std::string& path) = 0;
    /// Creates a new file for writing; fails when anything, a link included,
    /// stands at the path.
    virtual std::expected<std::unique_ptr<WrittenFile>, IoError> create_new(
        const std::string& path) = 0;
    /// Opens an existing file for reading.
    virtual std::expected<std::unique_ptr<FileForReading>, IoError> open_for_reading(
        const std::string& path) = 0;
    /// Deletes the file at a path (a link as the link), read-only or not.
    virtual StepOutcome delete_file(const std::string& path) = 0;
    /// A part of a file name of this run's own: random hexadecimal digits,
    /// so that no one can have made a file of that name beforehand.
    virtual std::string unique_tag() = 0;
    /// The current folder, for the file name in messages.
    virtual std::string current_folder() = 0;
    /// Owner and access list of the folder at a path; when a link or junction
    /// stands there, of the entry and then of the folder it leads to.
    virtual std::expected<std::vector<ObjectSecurity>, IoError> folder_security(
        const std::string& path) = 0;
    /// The user the tool runs as, as a SID string; empty when unknown.
    virtual std::string running_user() = 0;
    /// An account's name for messages: DOMAIN\name, or the SID itself.
    virtual std::string account_name(const std::string& sid) = 0;
};

}  // namespace varnelo
