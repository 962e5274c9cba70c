/*
 * Runs programs for the tests. Spawned makes three pipes, starts the child through start_own and
 * drains standard output and error on threads until finish collects them; run_process does all of
 * this in one call. start_own and make_own_trip repeat only under Wine. test_root finds the folder
 * holding varnelo.exe once per process, and build_file and varnelo_command build on it.
 * ChildrenEnded notices the end of every descendant through a pipe whose write end they inherit.
 */
#include "support/process.hpp"

#include <cstdio>

#include "support/child_io.hpp"
#include "support/file_basics.hpp"

#include "win/environment.hpp"
#include "win/module.hpp"
#include "win/process.hpp"
#include "win/system_folders.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

// Failures that name a program or a folder that cannot be started, or a
// request the system refuses: another attempt cannot change them.
bool lasting_failure(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_ACCESS_DENIED:
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_DIRECTORY:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string own_login() {
    wchar_t name[256];
    DWORD size = 256;
    // On success size counts the terminating null, hence size - 1.
    return GetUserNameW(name, &size) ? win::from_wide(std::wstring(name, size - 1)) : "unknown";
}

bool running_under_wine() {
    // Looked up once per process.
    static const bool wine =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

std::string wine_loader() { return win::environment_variable(L"WINELOADER").value_or(""); }

std::optional<DWORD> start_own(const std::function<std::optional<DWORD>()>& attempt,
                               std::string_view what) {
    const int attempts = running_under_wine() ? OWN_START_ATTEMPTS : 1;
    for (int n = 1;; ++n) {
        std::optional<DWORD> failed = attempt();
        // Returns on success, on a failure no retry can change, or after the last attempt; e.g.
        // under Wine ERROR_FILE_NOT_FOUND returns at once while other codes are tried again.
        if (!failed || lasting_failure(*failed) || n >= attempts) return failed;
        std::printf(
            "test's own start of %.*s failed with error %lu (attempt %d of %d); trying again\n",
            int(what.size()), what.data(), static_cast<unsigned long>(*failed), n,
            OWN_START_ATTEMPTS);
        std::fflush(stdout);
        // The pause grows with each attempt: 200, 400, 600 and 800 ms before attempts two to five.
        Sleep(DWORD(200 * n));
    }
}

void make_own_trip(const std::function<bool()>& trip, std::string_view what) {
    const int attempts = running_under_wine() ? OWN_TRIP_ATTEMPTS : 1;
    // The trip runs at least once, with no pause between repeats, and is repeated only while it
    // reports that nothing was reached.
    for (int n = 1; !trip() && n < attempts; ++n) {
        std::printf("test's own trip %.*s reached nothing (attempt %d of %d); trying again\n",
                    int(what.size()), what.data(), n, attempts);
        std::fflush(stdout);
    }
}

std::expected<StartedProcess, IoError> create_own_process(const std::wstring& application,
                                                          const std::wstring& command_line) {
    std::expected<StartedProcess, IoError> started;
    start_own(
        [&]() -> std::optional<DWORD> {
            started = win::create_process(application, command_line);
            if (started) return std::nullopt;
            // A failure without a system code becomes DWORD(-1), which lasting_failure does not
            // list, so under Wine it is tried again.
            return started.error().code.value_or(DWORD(-1));
        },
        win::from_wide(application));
    return started;
}

Spawned::Spawned(const ProcessOptions& options) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE in_read = nullptr, out_write = nullptr, err_write = nullptr;
    // If a pipe cannot be made, process_ stays null, so started() is false and finish gives exit
    // code DWORD(-1).
    if (!CreatePipe(&in_read, &stdin_write_, &inherit, 0)) return;
    if (!CreatePipe(&stdout_read_, &out_write, &inherit, 0)) return;
    if (!CreatePipe(&stderr_read_, &err_write, &inherit, 0)) return;
    // The parent's ends must not reach the child: a child holding the stdin write end would never
    // see end of input after close_stdin.
    SetHandleInformation(stdin_write_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(stdout_read_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(stderr_read_, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW si = standard_streams(options.standard_input ? options.standard_input : in_read,
                                       out_write, err_write);
    PROCESS_INFORMATION pi{};
    std::wstring env = environment_block(options.env);
    std::optional<DWORD> failed = start_own(
        [&]() -> std::optional<DWORD> {
            std::wstring cmd = options.command_line;  // CreateProcessW may write into it
            // Inheritance on passes the pipe ends in si to the child, along with every other
            // inheritable handle, which is how ChildrenEnded's write end reaches it.
            if (CreateProcessW(
                    options.application.empty() ? nullptr : options.application.c_str(), cmd.data(),
                    nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                    options.current_dir.empty() ? nullptr : options.current_dir.c_str(), &si, &pi))
                return std::nullopt;
            return GetLastError();
        },
        win::from_wide(options.command_line));
    // The child's ends are closed in the parent, started or not; otherwise the drain threads would
    // never see the pipes break after the child exits.
    CloseHandle(in_read);
    CloseHandle(out_write);
    CloseHandle(err_write);
    if (failed) return;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    out_thread_ = drain_pipe(stdout_read_, out_, &out_guard_);
    // Only standard output is guarded, since only it is searched by wait_for_output while its
    // thread still appends.
    err_thread_ = drain_pipe(stderr_read_, err_);
    // Input is written after the drain threads start, so a child that fills its output before
    // reading input cannot block the write.
    if (!options.stdin_data.empty()) write_stdin(options.stdin_data);
    if (options.close_stdin) close_stdin();
}

Spawned::~Spawned() {
    if (process_) {
        // A child that still runs is killed with exit code 99 first, so destruction does not wait
        // out finish's timeout.
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
        finish(5000);
    }
    close_stdin();
    for (HANDLE* h : {&stdout_read_, &stderr_read_, &process_}) {
        if (*h) CloseHandle(*h);
        *h = nullptr;
    }
}

void Spawned::write_stdin(const std::string& bytes) {
    if (!stdin_write_) return;
    DWORD done = 0;
    WriteFile(stdin_write_, bytes.data(), DWORD(bytes.size()), &done, nullptr);
}

void Spawned::close_stdin() {
    if (stdin_write_) CloseHandle(stdin_write_);
    stdin_write_ = nullptr;
}

std::optional<DWORD> Spawned::wait(DWORD timeout_ms) {
    // A failed wait gives nothing, just as a timeout does.
    if (!process_ || WaitForSingleObject(process_, timeout_ms) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

ProcessResult Spawned::finish(DWORD timeout_ms) {
    ProcessResult result;
    if (!process_) {
        result.exit_code = DWORD(-1);
        return result;
    }
    std::optional<DWORD> code = wait(timeout_ms);
    // Past the timeout the child is killed and timed_out is set; exit_code is then 99, or
    // DWORD(-1) if even the second wait fails.
    if (!code) {
        result.timed_out = true;
        TerminateProcess(process_, 99);
        code = wait(5000);
    }
    result.exit_code = code.value_or(DWORD(-1));
    close_stdin();
    for (HANDLE* t : {&out_thread_, &err_thread_}) {
        if (*t) {
            // A thread ends when its pipe breaks, which a grandchild that still holds the write
            // end can delay; the 10-second cap keeps such a holder from stalling the test.
            WaitForSingleObject(*t, 10000);
            CloseHandle(*t);
            *t = nullptr;
        }
    }
    result.out = out_;
    result.err = err_;
    return result;
}

bool Spawned::wait_for_output(std::string_view text, DWORD timeout_ms) {
    auto holds = [&] {
        AcquireSRWLockShared(&out_guard_);
        bool found = out_.find(text) != std::string::npos;
        ReleaseSRWLockShared(&out_guard_);
        return found;
    };
    // Polls every 50 ms; e.g. a 120 ms timeout checks at 0, 50 and 100 ms, then once more after
    // the loop.
    for (DWORD waited = 0; waited < timeout_ms; waited += 50) {
        if (holds()) return true;
        // Once standard output is closed for good, nothing more can come.
        if (!out_thread_ || WaitForSingleObject(out_thread_, 0) == WAIT_OBJECT_0) return holds();
        Sleep(50);
    }
    return holds();
}

ProcessResult run_process(const ProcessOptions& options, DWORD timeout_ms) {
    Spawned p(options);
    return p.finish(timeout_ms);
}

std::optional<std::string> wait_for_file(const std::wstring& path) {
    // Polls every 50 ms; an empty file counts as not written yet, since a writer may have created
    // it before writing.
    for (ULONGLONG start = GetTickCount64();; Sleep(50)) {
        bool ok = false;
        std::string bytes = read_file(path, &ok);
        if (ok && !bytes.empty()) return bytes;
        // The deadline is CHILD_WAIT_MS from the first read, and the unsigned difference of tick
        // counts stays right.
        if (GetTickCount64() - start >= CHILD_WAIT_MS) return std::nullopt;
    }
}

std::wstring test_root() {
    // Found from where this program is, never from a path compiled in, so the
    // tests run the same from the build folder and from a copied package.
    static const std::wstring root = [] {
        const std::wstring own = win::to_wide(win::module_file_name().value_or(""));
        std::wstring dir = own.substr(0, own.find_last_of(L"\\/"));
        // E.g. for C:\b\tests\t.exe it tries C:\b\tests, then C:\b, then C: for varnelo.exe.
        for (std::wstring at = dir;;) {
            if (GetFileAttributesW((at + L"\\varnelo.exe").c_str()) != INVALID_FILE_ATTRIBUTES)
                return at;
            std::size_t cut = at.find_last_of(L"\\/");
            if (cut == std::wstring::npos) return dir;  // none: the tests name the missing file
            at.resize(cut);
        }
    }();
    return root;
}

std::wstring build_file(const std::wstring& name) { return test_root() + L"\\" + name; }

std::string native_system_folder() {
    wchar_t folder[MAX_PATH];
    // The layer's own answer, which win_system_folders_test holds to
    // IsWow64Process and, on ARM, to what WOW64 puts in the environment.
    if (win::runs_under_wow64()) {
        // Under WOW64 the system folder would be the 32-bit one, and Sysnative under the Windows
        // folder reaches the native files.
        GetWindowsDirectoryW(folder, MAX_PATH);
        return win::from_wide(folder) + "\\Sysnative";
    }
    GetSystemDirectoryW(folder, MAX_PATH);
    return win::from_wide(folder);
}

std::wstring varnelo_command(const std::wstring& args) {
    std::wstring cmd = L"\"" + build_file(L"varnelo.exe") + L"\"";
    // args are appended raw, so the caller must quote them.
    if (!args.empty()) cmd += L" " + args;
    return cmd;
}

ChildrenEnded::ChildrenEnded() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Only the write end is inheritable, so only processes started from now on hold it, while the
    // read end stays with the test.
    CreatePipe(&read_, &write_, &inherit, 0);
    SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
}

ChildrenEnded::~ChildrenEnded() {
    // write_ is already null once wait has run.
    if (write_) CloseHandle(write_);
    CloseHandle(read_);
}

bool ChildrenEnded::wait(DWORD timeout_ms) {
    // The test's own write end is closed first; otherwise the pipe could never break.
    CloseHandle(write_);
    write_ = nullptr;
    for (DWORD waited = 0; waited < timeout_ms; waited += 20) {
        DWORD available = 0;
        // Nothing is ever written, so PeekNamedPipe fails only once no write end is left, meaning
        // every holder has exited or closed it.
        if (!PeekNamedPipe(read_, nullptr, 0, nullptr, &available, nullptr)) return true;
        Sleep(20);
    }
    return false;
}

}  // namespace varnelo::test
