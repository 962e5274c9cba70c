#pragma once
// The output folders the benchmark measures: what each holds, made once and
// reused by later runs.

#include <cstdint>
#include <string>
#include <vector>

namespace varnelo::bench {

/// The extensions the tool is configured to accept, as in its defaults.
extern const std::vector<std::string> ACCEPTED;

struct PlanEntry {
    bool folder = false;
    std::wstring path;      ///< relative to the benchmark folder, "\" separated
    std::int64_t time = 0;  ///< last-write time of a file, 100 ns units since 1601
};

/// The content of the folder of `files` files, always the same.
std::vector<PlanEntry> folder_plan(int files);

/// The folder of `files` files under `base`.
std::wstring plan_folder(const std::wstring& base, int files);

/// Makes the folder unless an earlier run (or tools/bench.sh) completed it.
bool make_folder(const std::wstring& base, int files);

/// Prints the plan of every folder still to be made, for tools/bench.sh.
void print_plan(const std::wstring& base, const std::vector<int>& sizes);

}  // namespace varnelo::bench
