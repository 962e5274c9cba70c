#pragma once
// Finding the newest NC program in the output folder on the real file system.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handoff/discovery.hpp"

namespace varnelo {

/// Lists the output folder and keeps the regular files with an accepted
/// extension.
ScanOutcome scan_output_folder(std::string_view output_path,
                               const std::vector<std::string>& support_extensions);

/// Scans, chooses the newest and logs the outcome; never fails.
std::optional<NcCandidate> find_latest_nc_program(
    std::string_view output_path, const std::vector<std::string>& support_extensions);

}  // namespace varnelo
