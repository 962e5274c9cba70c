#include "startup.hpp"

#include "child_runner.hpp"
#include "common.hpp"

namespace varnelo::bench {

StartupResult measure_startup(const std::vector<StartupSubject>& subjects, int passes) {
    StartupResult result;
    result.passes = passes;
    std::vector<std::vector<double>> times(subjects.size());
    std::vector<bool> failed(subjects.size(), false);
    for (int pass = -1; pass < passes; ++pass) {
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            ChildRun run = run_child(subjects[i].exe, subjects[i].command_line);
            if (!run.started || run.exit_code != 0) failed[i] = true;
            if (pass >= 0) times[i].push_back(run.elapsed_ms);
        }
    }
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        result.medians.push_back(median(times[i]));
        if (failed[i]) result.failures.push_back(subjects[i].label);
    }
    return result;
}

}  // namespace varnelo::bench
