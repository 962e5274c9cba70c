#pragma once
// Small helpers every part of the benchmark uses: the clock, medians, whole
// files and its own output.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnelo::bench {

/// Milliseconds from the performance counter.
double now_ms();

double median(std::vector<double> v);

/// Repeats `step`, which returns the milliseconds it took, after one untimed
/// warm-up, so every timed pass finds the folder in the system's cache.
double median_of(int reps, const std::function<double()>& step);

bool write_whole_file(const std::wstring& path, const std::string& bytes);
std::optional<std::string> read_whole_file(const std::wstring& path);
bool exists(const std::wstring& path);

std::string utf8(const std::wstring& w);

/// Standard output byte for byte, with WriteFile: no C runtime text mode.
void write_stdout(const std::string& bytes);

/// printf to standard output, one line of at most 1023 bytes.
void say(const char* format, ...);

}  // namespace varnelo::bench
