#pragma once
// Starting a program the way a user or a post-processor would: an exact raw
// command line, pipes for the standard streams, a chosen environment and
// current folder.

#include <windows.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/io_error.hpp"
#include "base/started_process.hpp"

namespace varnelo::test {

/// How long a test waits for what a program it started does in its own time:
/// a file it writes, or the end of every program it started in turn. Two
/// minutes, which no run comes near even under Wine on a machine busy with
/// other builds; a wait that is met returns at once, so only a failing test
/// waits this long.
inline constexpr DWORD CHILD_WAIT_MS = 120000;

/// How many times a start of the test's own is tried under Wine before its
/// failure counts; on Windows it is tried once.
inline constexpr int OWN_START_ATTEMPTS = 5;

/// True when the tests run under Wine rather than on Windows itself (Wine's
/// ntdll exports wine_get_version; Windows' does not).
bool running_under_wine();

/// The Unix path of the Wine loader this test was started through, from
/// WINELOADER (tools/wine-run.sh and tools/test-package.sh set it to the
/// loader of the test's own width), or "" when it is not set. A test that
/// starts a new Wine process from the Unix side starts it with this loader,
/// never through Debian's wrapper, which picks the 32-bit loader.
std::string wine_loader();

/// The login this process runs as, or "unknown". Wine takes it from the Unix
/// side, not from the environment a Windows parent passes on, so a test
/// expects the name it sees itself, as the tool it starts sees the same.
std::string own_login();

/// Makes one start of the test's own (a program the test starts itself, not
/// one the tool starts): `attempt` calls CreateProcessW, or a function that
/// does, and gives nothing on success or the system error code. Under load
/// Wine now and then fails a start that works the next time; under Wine such
/// a failure is tried again, after a short pause, up to OWN_START_ATTEMPTS
/// times, and each retry is logged on standard output. Windows has no such
/// passing failure, so there the first failure counts. Gives the last error
/// code, or nothing once started. The tool's own starts must never come through here:
/// their failures are what the tests look for.
std::optional<DWORD> start_own(const std::function<std::optional<DWORD>()>& attempt,
                               std::string_view what);

/// How many times, under Wine, a trip of the test's own that reached nothing
/// is made in all.
inline constexpr int OWN_TRIP_ATTEMPTS = 4;

/// Makes one trip of the test's own: its own start of a peer (cmd.exe, a
/// batch file, the stand-in) that should reach the stand-in editor. `trip`
/// makes it and says whether anything reached the stand-in. Under load Wine's
/// cmd.exe now and then fails to find the very command it was given ("Can't
/// recognize ... as an internal or external command") and the stand-in never
/// runs; under Wine such a trip is made again, up to OWN_TRIP_ATTEMPTS times,
/// each retry logged on standard output. A trip that delivered anything,
/// right or wrong, is never made again: what it delivered is what the test
/// looks at. Nor may the tool's own start of a program come through here.
void make_own_trip(const std::function<bool()>& trip, std::string_view what);

/// win::create_process for a start of the test's own, through start_own.
std::expected<StartedProcess, IoError> create_own_process(const std::wstring& application,
                                                          const std::wstring& command_line);

struct ProcessOptions {
    std::wstring application;   ///< may be empty: taken from the command line
    std::wstring command_line;  ///< passed to CreateProcessW as it is
    std::wstring current_dir;   ///< empty: the test's own
    /// Changes to the test's own environment: a value sets, nothing removes.
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> env;
    std::string stdin_data;   ///< written to standard input
    bool close_stdin = true;  ///< close standard input after stdin_data
    /// Given as standard input instead of a pipe the test writes to (which
    /// makes stdin_data and close_stdin meaningless); must be inheritable.
    HANDLE standard_input = nullptr;
};

struct ProcessResult {
    DWORD exit_code = 0;
    std::string out;  ///< standard output, byte for byte
    std::string err;  ///< standard error, byte for byte
    bool timed_out = false;
};

/// A started program whose standard streams the test holds.
class Spawned {
public:
    explicit Spawned(const ProcessOptions& options);
    ~Spawned();
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    bool started() const { return process_ != nullptr; }
    void write_stdin(const std::string& bytes);
    void close_stdin();
    /// The exit code, or nothing when the process still runs after the wait.
    std::optional<DWORD> wait(DWORD timeout_ms);
    /// Waits for the end (killing it past the timeout) and collects output.
    ProcessResult finish(DWORD timeout_ms = 30000);
    /// Waits until standard output holds `text`; false when the process ended
    /// or the timeout passed first.
    bool wait_for_output(std::string_view text, DWORD timeout_ms);

private:
    HANDLE process_ = nullptr;
    HANDLE stdin_write_ = nullptr;
    HANDLE stdout_read_ = nullptr;
    HANDLE stderr_read_ = nullptr;
    HANDLE out_thread_ = nullptr;
    HANDLE err_thread_ = nullptr;
    std::string out_;
    std::string err_;
    SRWLOCK out_guard_ = SRWLOCK_INIT;  // out_ is read while its reader appends
};

/// Every process started while this is alive inherits the write end of a
/// pipe (the tool starts programs with handle inheritance on), and so do their
/// own children, grandchildren of cmd.exe included; the read end breaks once
/// the last of them has exited.
class ChildrenEnded {
public:
    ChildrenEnded();
    ~ChildrenEnded();
    ChildrenEnded(const ChildrenEnded&) = delete;
    ChildrenEnded& operator=(const ChildrenEnded&) = delete;

    /// False when something still runs after `timeout_ms`.
    bool wait(DWORD timeout_ms = CHILD_WAIT_MS);

private:
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
};

/// Starts, feeds standard input, waits and collects.
ProcessResult run_process(const ProcessOptions& options, DWORD timeout_ms = 30000);

/// The bytes of a file that a program the test started (or one it started)
/// writes, once the file is there and holds something; nothing when
/// CHILD_WAIT_MS pass first. For a writer the test cannot wait for: the tool
/// never waits for the editor it starts, and Wine does not track a Unix
/// process it starts. Where the writer inherits a ChildrenEnded, waiting for
/// it is exact and also tells that something was not written.
std::optional<std::string> wait_for_file(const std::wstring& path);

/// The folder the tests' programs and data sit in: the nearest folder, from
/// this test program's own upward, that holds varnelo.exe (the build folder,
/// or the unpacked test package).
std::wstring test_root();

/// Full Windows path of a file under test_root() (varnelo.exe, standin_editor.exe).
std::wstring build_file(const std::wstring& name);

/// The folder the tool takes cmd.exe and a bare "notepad" from: the system
/// folder, and for a 32-bit test on 64-bit Windows (x64 or ARM) its native
/// files through the Sysnative alias, as the 64-bit tool sees them.
std::string native_system_folder();

/// A command line that starts varnelo.exe by its full quoted path, then `args`.
std::wstring varnelo_command(const std::wstring& args);

}  // namespace varnelo::test
