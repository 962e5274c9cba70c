#pragma once
// Creating and writing a file.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "base/io_error.hpp"
#include "win/unique_handle.hpp"

namespace varnelo::win {

/// A file open for writing; closed when the object goes.
class FileForWriting {
public:
    /// Creates a new file for writing; fails when anything, a link included,
    /// stands at the path.
    static std::expected<FileForWriting, IoError> create_new(const std::string& path);

    /// One WriteFile call; the count of bytes it took.
    std::expected<std::size_t, IoError> write_once(std::string_view bytes);

    /// FlushFileBuffers: what was written goes to the disk itself.
    StepOutcome flush();

    /// Renames the file to `target`, which must be free: a file there stays.
    StepOutcome rename_without_replacing(const std::string& target);

    /// Deletes the file (see delete_by_handle).
    StepOutcome mark_for_deletion();

private:
    explicit FileForWriting(FileHandle handle) : handle_(std::move(handle)) {}
    FileHandle handle_;
};

}  // namespace varnelo::win
