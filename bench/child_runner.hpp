#pragma once
// Runs a program to its end, timed, or watched for its peak working set.

#include <windows.h>

#include <optional>
#include <string>

#include "support/child_io.hpp"

namespace varnelo::bench {

struct ChildRun {
    bool started = false;
    double elapsed_ms = 0;  ///< from the start call to the process's end
    DWORD exit_code = 0;
    std::string out;
    std::optional<SIZE_T> peak_working_set;  ///< bytes, when watched and reported
};

/// Standard input from NUL, standard output collected, standard error to NUL;
/// the benchmark's own environment with `env` applied. A watched run polls
/// the child's memory every millisecond, so it is never a timed one.
ChildRun run_child(const std::wstring& application, std::wstring command_line,
                   const test::EnvironmentChanges& env = {}, bool watch_memory = false);

}  // namespace varnelo::bench
