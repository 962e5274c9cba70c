#pragma once
// What the benchmark found, and the table and lines it prints of it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "startup.hpp"
#include "trust_check.hpp"

namespace varnelo::bench {

/// The figures of one folder size, milliseconds.
struct SizeResult {
    int files = 0;
    double discovery = 0, floor = 0, batch = 0, run = 0, empty_run = 0, floor_run = 0;
    double discovery_to_floor = 0;  ///< median of the ratios of neighbouring passes
    int batch_passes = 0;
    bool run_measured = false;
};

/// Peak working sets, in bytes, of the largest folder measured by whole runs.
struct Peaks {
    int files = 0;
    std::optional<std::size_t> run, empty_run, floor_run, floor_empty;
};

/// The table of medians, its legend and whether discovery kept near the floor.
void print_table(const std::vector<SizeResult>& results, int reps);

/// The peak working sets, or why there are none.
void print_memory(const Peaks& peaks, const std::optional<std::string>& whole_run_missing);

/// What the trust check of the configuration costs, or why it was not timed.
void print_trust_check(const std::optional<TrustCheckCost>& cost);

/// The start-up figures, or why there are none.
void print_startup(const std::vector<StartupSubject>& subjects,
                   const std::optional<StartupResult>& result);

}  // namespace varnelo::bench
