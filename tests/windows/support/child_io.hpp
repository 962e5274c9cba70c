#pragma once
// What a parent needs around CreateProcessW, free of any test framework: the
// tests' process support and the benchmark's child runner both use it.

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnelo::test {

/// Changes to an environment: a value sets a variable, nothing removes it.
using EnvironmentChanges = std::vector<std::pair<std::wstring, std::optional<std::wstring>>>;

/// The calling process's environment with `changes` applied, as the block
/// CreateProcessW takes with CREATE_UNICODE_ENVIRONMENT.
std::wstring environment_block(const EnvironmentChanges& changes);

/// Start-up information that gives a child these as its standard streams.
STARTUPINFOW standard_streams(HANDLE in, HANDLE out, HANDLE err);

/// Starts a thread that appends all it reads from `pipe` to `sink` until the
/// pipe breaks; returns the thread's handle (null when it did not start).
/// With a `guard`, each append holds it, so that `sink` can be read meanwhile.
HANDLE drain_pipe(HANDLE pipe, std::string& sink, SRWLOCK* guard = nullptr);

}  // namespace varnelo::test
