#pragma once
// Deleting and renaming files, read-only ones included.

#include <string>

#include "log/io_error.hpp"

namespace varnelo::win {

/// Deletes a file; a read-only file loses its flag first.
StepOutcome delete_file(const std::string& path);

/// Renames a file, replacing an existing target (read-only or not).
StepOutcome rename_replacing(const std::string& from, const std::string& to);

}  // namespace varnelo::win
