#include "program_run.hpp"

#include <windows.h>

#include "support/child_io.hpp"
#include "win/os_error.hpp"

namespace varnelo::package {
namespace {

// An inheritable copy of one of the runner's own standard handles, or null.
HANDLE inheritable(DWORD which) {
    HANDLE own = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (own == nullptr || own == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

}  // namespace

void CurrentProgram::hold(void* process, void* job) {
    std::lock_guard<std::mutex> guard(lock_);
    process_ = process;
    job_ = job;
}

void CurrentProgram::release() {
    std::lock_guard<std::mutex> guard(lock_);
    // A tool run a test started may outlive the test; it must not write the
    // configuration folder after the user's has been put back.
    if (job_) {
        TerminateJobObject(job_, 1);
        CloseHandle(job_);
    }
    if (process_) CloseHandle(process_);
    process_ = nullptr;
    job_ = nullptr;
}

void CurrentProgram::end() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!process_) return;
    if (job_) TerminateJobObject(job_, 1);
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 10000);
}

ProgramOutcome run_program(const std::wstring& exe, const std::wstring& command_line,
                           const std::wstring& folder, const std::wstring& log,
                           unsigned long limit_ms, CurrentProgram& current) {
    ProgramOutcome outcome;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        outcome.start_error = "cannot open its log: " + win::system_message(code);
        return outcome;
    }
    HANDLE in = inheritable(STD_INPUT_HANDLE);
    STARTUPINFOW si = test::standard_streams(in, out, out);
    PROCESS_INFORMATION pi{};
    std::wstring line = command_line;  // CreateProcessW may write into it
    ULONGLONG start = GetTickCount64();
    // Started suspended and put into a job first, so that every program it
    // starts is in the job too and can be ended with it.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    BOOL ok = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                             nullptr, folder.c_str(), &si, &pi);
    DWORD code = ok ? 0 : GetLastError();
    CloseHandle(out);
    if (in) CloseHandle(in);
    if (!ok) {
        if (job) CloseHandle(job);
        outcome.start_error =
            win::system_message(code) + " (os error " + std::to_string(code) + ")";
        return outcome;
    }
    outcome.started = true;
    if (job && !AssignProcessToJobObject(job, pi.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    current.hold(pi.hProcess, job);
    if (WaitForSingleObject(pi.hProcess, limit_ms) == WAIT_TIMEOUT) {
        outcome.timed_out = true;
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 10000);
    }
    DWORD status = 0;
    if (GetExitCodeProcess(pi.hProcess, &status) && status != STILL_ACTIVE) outcome.status = status;
    current.release();
    outcome.seconds = double(GetTickCount64() - start) / 1000.0;
    return outcome;
}

}  // namespace varnelo::package
