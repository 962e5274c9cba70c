/*
 * Prints the benchmark's results as plain text through say: a table of per-size medians with the
 * discovery goal, peak working sets with a split of a whole run's growth, the trust-check cost and
 * the start-up medians. Each printer only reads results filled in by the measurements. When an
 * optional input is absent, the printer writes one line giving the reason and returns.
 */
#include "report.hpp"

#include <cstdio>

#include "common.hpp"

namespace varnelo::bench {
namespace {

// 1048576 bytes give 1.0.
double mib(double bytes) { return bytes / (1024.0 * 1024.0); }

}  // namespace

void print_table(const std::vector<SizeResult>& results, int reps) {
    say("\nmedians of %d repetitions, milliseconds\n", reps);
    say("%9s %10s %9s %9s %10s %10s %10s %10s %10s\n", "files", "discovery", "floor", "disc/flr",
        "batch", "batch/disc", "whole run", "empty run", "floor run");
    // The goal must hold at every size: ratios of 1.04 and 1.12 print "NO". An empty results list
    // prints "yes".
    bool goal_met = true;
    for (const SizeResult& r : results) {
        double ratio = r.discovery_to_floor;
        goal_met = goal_met && ratio <= 1.10;
        // These cells stay "-" when whole runs were not measured at that size.
        char run[16] = "-", empty_run[16] = "-";
        if (r.run_measured) {
            std::snprintf(run, sizeof run, "%.1f", r.run);
            std::snprintf(empty_run, sizeof empty_run, "%.1f", r.empty_run);
        }
        // The batch-to-discovery ratio prints 0 instead of dividing by a zero discovery time.
        say("%9d %10.1f %9.1f %9.2f %10.1f %10.1f %10s %10s %10.1f\n", r.files, r.discovery,
            r.floor, ratio, r.batch, r.discovery > 0 ? r.batch / r.discovery : 0, run, empty_run,
            r.floor_run);
    }
    say("discovery, floor: in this process, taking turns; disc/flr: median of the ratios of\n"
        "neighbouring passes; batch, whole run, empty run (varnelo.exe on an empty folder), floor\n"
        "run (the floor loop as a process of its own): from process start to end\n");
    // Lists sizes where measure_batch cut a slow batch to fewer passes, as on the largest folder
    // under Wine.
    for (const SizeResult& r : results)
        if (r.batch_passes != reps)
            say("batch at %d files: median of %d passes\n", r.files, r.batch_passes);
    say("discovery within 1.10 x floor at every size: %s\n", goal_met ? "yes" : "NO");
}

void print_memory(const Peaks& peaks, const std::optional<std::string>& whole_run_missing) {
    if (whole_run_missing) {
        say("whole run: not available yet: %s\n", whole_run_missing->c_str());
        return;
    }
    if (!peaks.run) {
        say("peak working set, whole run on %d files: not reported by the system\n", peaks.files);
        return;
    }
    // The 16 MiB goal is tested on the converted figure.
    say("peak working set, whole run on %d files: %.1f MiB (goal under 16 MiB: %s)\n", peaks.files,
        mib(*peaks.run), mib(*peaks.run) < 16 ? "yes" : "NO");
    if (peaks.empty_run)
        say("peak working set, whole run on the empty folder: %.1f MiB\n", mib(*peaks.empty_run));
    if (peaks.floor_run)
        say("peak working set, floor run on %d files: %.1f MiB\n", peaks.files,
            mib(*peaks.floor_run));
    if (peaks.floor_empty)
        say("peak working set, floor run on the empty folder: %.1f MiB\n", mib(*peaks.floor_empty));
    // What listing the folder costs any program is the floor's growth from
    // the empty folder; the rest of a whole run's growth is the tool's own.
    if (peaks.empty_run && peaks.floor_run && peaks.floor_empty) {
        // Example: floor 20 MiB on the folder and 12 on the empty one gives a listing of 8. A
        // whole run of 30 against 18 empty then leaves 30 - 18 - 8 = 4 as the tool's own. The
        // doubles let a smaller figure come out negative.
        double listing = double(*peaks.floor_run) - double(*peaks.floor_empty);
        double own = double(*peaks.run) - double(*peaks.empty_run) - listing;
        say("of a whole run's growth from the empty folder, the listing itself: %.1f MiB, "
            "the tool's own: %.1f MiB\n",
            mib(listing), mib(own));
    }
}

void print_trust_check(const std::optional<TrustCheckCost>& cost) {
    if (!cost) {
        say("configuration trust check: not timed (no configuration file to check)\n");
        return;
    }
    // The goal is judged on the first pass alone, not on the median.
    say("configuration trust check (owner and access list of config.yml and its two folders):\n"
        "first pass %.3f ms, median of %d further passes %.3f ms (goal well under 1 ms: %s)%s\n",
        cost->first, cost->passes, cost->median, cost->first < 1 ? "yes" : "NO",
        cost->trusted ? "" : "; the file was not trusted");
}

void print_startup(const std::vector<StartupSubject>& subjects,
                   const std::optional<StartupResult>& result) {
    if (!result) {
        say("start-up: not measured (no whole runs, or no minimal_program.exe beside the "
            "benchmark)\n");
        return;
    }
    say("start-up, each a process of its own, taken in turn: medians of %d passes, "
        "milliseconds\n",
        result->passes);
    // Expects result->medians to hold one entry per subject, in the same order as subjects.
    for (std::size_t i = 0; i < subjects.size(); ++i)
        say("%40s %8.1f\n", subjects[i].label.c_str(), result->medians[i]);
    for (const std::string& label : result->failures)
        say("warning: %s did not always start or end with status 0\n", label.c_str());
}

}  // namespace varnelo::bench
