#pragma once
// Deleting a file by its path, a read-only one included.

#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// Deletes a file (a link as the link); a read-only file loses its flag first.
StepOutcome delete_file(const std::string& path);

}  // namespace varnelo::win
