// The console log as a redirected run sees it: the log probe started with its
// standard output on a pipe, closed, or missing altogether.
#include <gtest/gtest.h>

#include <string>

#include "support/child_io.hpp"
#include "support/process.hpp"
#include "win/os_error.hpp"

namespace varnelo::test {
namespace {

std::wstring probe_command(const std::wstring& args) {
    std::wstring cmd = L"\"" + build_file(L"log_probe.exe") + L"\"";
    if (!args.empty()) cmd += L" " + args;
    return cmd;
}

// What the probe logs with debug off; the debug record sits after the first info one.
const std::string WARN_LINE = "[WARN  varnelo] Не удалось запустить Cimco Edit\n";
const std::string INFO_LINE = "[INFO  varnelo] Открытие УП в Cimco Edit\n";
const std::string TWO_LINES = "[INFO  varnelo] Первая строка\n    вторая строка\n";
const std::string CLOSING = "Можно закрыть окно\n";

std::string debug_lines() {
    return "[DEBUG varnelo] Err(\n"
           "        Os {\n"
           "            code: 2,\n"
           "            kind: NotFound,\n"
           "            message: \"" +
           win::system_message(2) +
           "\",\n"
           "        },\n"
           "    )\n";
}

TEST(LogProbe, PipedRecordsArePlainUtf8WithLineFeeds) {
    using Env = std::vector<std::pair<std::wstring, std::optional<std::wstring>>>;
    struct Case {
        std::wstring args;
        Env env;
        bool debug_shown;
    };
    // A pipe is no terminal: nothing in the environment brings colours back.
    const Case cases[] = {
        {L"", {{L"TERM", std::nullopt}, {L"NO_COLOR", std::nullopt}}, false},
        {L"--debug", {{L"TERM", std::nullopt}, {L"NO_COLOR", std::nullopt}}, true},
        {L"--debug", {{L"TERM", L"xterm-256color"}, {L"CLICOLOR_FORCE", L"1"}}, true},
        {L"", {{L"TERM", L"cygwin"}, {L"NO_COLOR", L""}}, false},
    };
    for (const Case& c : cases) {
        ProcessOptions o;
        o.command_line = probe_command(c.args);
        o.env = c.env;
        ProcessResult r = run_process(o);
        SCOPED_TRACE(std::string(c.args.begin(), c.args.end()));
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0u);
        std::string expected =
            WARN_LINE + INFO_LINE + (c.debug_shown ? debug_lines() : "") + TWO_LINES + CLOSING;
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(r.out.find('\r'), std::string::npos);
        EXPECT_EQ(r.err, "done\n");
    }
}

// Starts the probe with the given standard output and a pipe for standard
// error; returns the exit code and what reached standard error.
std::pair<DWORD, std::string> run_with_stdout(HANDLE out) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE err_read = nullptr, err_write = nullptr;
    EXPECT_TRUE(CreatePipe(&err_read, &err_write, &inherit, 0));
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = standard_streams(nullptr, out, err_write);
    PROCESS_INFORMATION pi{};
    std::wstring cmd = probe_command(L"--debug");
    bool started = !test::start_own(
        [&]() -> std::optional<DWORD> {
            if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &si, &pi))
                return std::nullopt;
            return GetLastError();
        },
        "the log probe");
    CloseHandle(err_write);
    EXPECT_TRUE(started);
    if (!started) {
        CloseHandle(err_read);
        return {DWORD(-1), {}};
    }
    std::string err;
    char buf[512];
    DWORD got = 0;
    while (ReadFile(err_read, buf, sizeof buf, &got, nullptr) && got > 0) err.append(buf, got);
    CloseHandle(err_read);
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(pi.hProcess, &code);
    } else {
        TerminateProcess(pi.hProcess, 99);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return {code, err};
}

TEST(LogProbe, UnwritableOutputDropsRecordsAndTheRunGoesOn) {
    // A pipe whose reading end is already gone: every write fails.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out_read = nullptr, out_write = nullptr;
    ASSERT_TRUE(CreatePipe(&out_read, &out_write, &inherit, 0));
    CloseHandle(out_read);
    auto [code, err] = run_with_stdout(out_write);
    CloseHandle(out_write);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(err, "done\n");
}

TEST(LogProbe, NoStandardOutputAtAll) {
    auto [code, err] = run_with_stdout(nullptr);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(err, "done\n");
}

}  // namespace
}  // namespace varnelo::test
