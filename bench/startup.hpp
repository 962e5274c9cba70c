#pragma once
// What starting the tool costs before it does any work: a whole run on an
// empty folder and `varnelo -V`, beside a program that does nothing, built by
// the same toolchain with the same flags, each a process of its own.

#include <string>
#include <vector>

namespace varnelo::bench {

/// One program as started: what it is called in the report, its file and its
/// command line.
struct StartupSubject {
    std::string label;
    std::wstring exe;
    std::wstring command_line;
};

/// The median of each subject's passes, milliseconds from process start to
/// end, in the subjects' order.
struct StartupResult {
    int passes = 0;
    std::vector<double> medians;
    std::vector<std::string> failures;  ///< subjects that did not start or end with 0
};

/// Starts the subjects in turn, one of each per pass (the first after one
/// untimed pass of all), so that a busy moment of the machine falls on all
/// of them alike.
StartupResult measure_startup(const std::vector<StartupSubject>& subjects, int passes);

}  // namespace varnelo::bench
