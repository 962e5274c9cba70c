#pragma once
// Creating a folder together with every missing folder above it.

#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// Creates the folder and its missing parents; an existing folder is success.
StepOutcome create_folder_and_parents(const std::string& path);

}  // namespace varnelo::win
