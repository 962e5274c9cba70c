#pragma once
// One test program started by the runner: standard output and error into a
// log file, standard input and the console shared with the runner (the
// console tests need both), ended by force past a time limit.

#include <mutex>
#include <optional>
#include <string>

namespace varnelo::package {

struct ProgramOutcome {
    bool started = false;
    std::string start_error;              ///< why it did not start
    std::optional<unsigned long> status;  ///< its exit status, once it ended
    bool timed_out = false;
    double seconds = 0;
};

/// The test program running now, so that an interrupt can end it.
class CurrentProgram {
public:
    /// Holds the process and the job it runs in with every program it starts.
    void hold(void* process, void* job);
    /// Ends what is left in the job, forgets both and closes their handles.
    void release();
    /// Ends the process and every program it started, by force, when one runs.
    void end();

private:
    std::mutex lock_;
    void* process_ = nullptr;
    void* job_ = nullptr;
};

/// Runs `exe` with the command line `command_line` in `folder`, its output
/// appended to `log`, and waits at most `limit_ms`; `current` holds it
/// while it runs.
ProgramOutcome run_program(const std::wstring& exe, const std::wstring& command_line,
                           const std::wstring& folder, const std::wstring& log,
                           unsigned long limit_ms, CurrentProgram& current);

}  // namespace varnelo::package
