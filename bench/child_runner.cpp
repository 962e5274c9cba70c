#include "child_runner.hpp"

#define PSAPI_VERSION 2
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>

#include "common.hpp"

namespace varnelo::bench {
namespace {

// Peak working set so far; nothing when the system does not say.
std::optional<SIZE_T> peak_working_set(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(process, &counters, sizeof counters) ||
        counters.PeakWorkingSetSize == 0)
        return std::nullopt;
    return counters.PeakWorkingSetSize;
}

}  // namespace

// Wine forgets the memory figures of a process once it has ended (Windows
// keeps them), hence the polling while it runs.
ChildRun run_child(const std::wstring& application, std::wstring command_line,
                   const test::EnvironmentChanges& env, bool watch_memory) {
    ChildRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul_in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);
    HANDLE nul_out = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE out_read = nullptr, out_write = nullptr;
    CreatePipe(&out_read, &out_write, &inherit, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);

    // Timed runs inherit the environment as it is; only a changed one is built.
    std::wstring env_block;
    if (!env.empty()) env_block = test::environment_block(env);

    STARTUPINFOW si = test::standard_streams(nul_in, out_write, nul_out);
    PROCESS_INFORMATION pi{};
    double start = now_ms();
    run.started =
        CreateProcessW(application.empty() ? nullptr : application.c_str(), command_line.data(),
                       nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       env_block.empty() ? nullptr : env_block.data(), nullptr, &si, &pi);
    CloseHandle(out_write);
    CloseHandle(nul_in);
    CloseHandle(nul_out);
    if (!run.started) {
        CloseHandle(out_read);
        return run;
    }
    HANDLE reader = test::drain_pipe(out_read, run.out);
    auto note_memory = [&] {
        if (std::optional<SIZE_T> peak = peak_working_set(pi.hProcess))
            run.peak_working_set = std::max(run.peak_working_set.value_or(0), *peak);
    };
    if (watch_memory) {
        while (WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT) note_memory();
    } else {
        WaitForSingleObject(pi.hProcess, INFINITE);
    }
    run.elapsed_ms = now_ms() - start;
    GetExitCodeProcess(pi.hProcess, &run.exit_code);
    if (watch_memory) note_memory();
    // A child it started itself (the stand-in editor) may still hold the
    // pipe's write end; the answer is already in, so stop reading after a while.
    if (reader) {
        if (WaitForSingleObject(reader, 5000) != WAIT_OBJECT_0) CancelSynchronousIo(reader);
        WaitForSingleObject(reader, INFINITE);
        CloseHandle(reader);
    }
    CloseHandle(out_read);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return run;
}

}  // namespace varnelo::bench
