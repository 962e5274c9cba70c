// Console control events reaching varnelo.exe: a run that shares this
// process's console is sent Ctrl+C. Wine raises the event only for processes
// on a real console, which it gives a program only under a pseudo-terminal,
// so log_pty_test.sh runs this binary there.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "cli/control_events.hpp"
#include "support/child_io.hpp"
#include "support/default_config_file.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

// The core names the events by the system's own numbers.
static_assert(static_cast<DWORD>(ControlEvent::CtrlC) == CTRL_C_EVENT);
static_assert(static_cast<DWORD>(ControlEvent::CtrlBreak) == CTRL_BREAK_EVENT);
static_assert(static_cast<DWORD>(ControlEvent::Close) == CTRL_CLOSE_EVENT);
static_assert(static_cast<DWORD>(ControlEvent::Logoff) == CTRL_LOGOFF_EVENT);
static_assert(static_cast<DWORD>(ControlEvent::Shutdown) == CTRL_SHUTDOWN_EVENT);

const std::string PROMPT = "\nДанное окно можно закрыть.";

// Ctrl+C goes to every process on the console, this one too, which lives on.
BOOL WINAPI keep_running(DWORD event) { return event == CTRL_C_EVENT; }

// varnelo.exe on this process's console; its standard output and error on
// one pipe whose buffer holds a single byte, so a record the test has not
// read in full keeps the run inside that write. Standard input is a pipe
// held open: the closing prompt waits.
class ConsoleRun {
public:
    explicit ConsoleRun(const std::wstring& args) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE in_read = nullptr, out_write = nullptr;
        if (!CreatePipe(&in_read, &in_write_, &inherit, 0) ||
            !CreatePipe(&out_read_, &out_write, &inherit, 1))
            return;
        SetHandleInformation(in_write_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(out_read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si = standard_streams(in_read, out_write, out_write);
        PROCESS_INFORMATION pi{};
        std::optional<DWORD> failed = start_own(
            [&]() -> std::optional<DWORD> {
                std::wstring cmd = varnelo_command(args);
                if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                   &si, &pi))
                    return std::nullopt;
                return GetLastError();
            },
            "varnelo.exe");
        CloseHandle(in_read);
        CloseHandle(out_write);
        if (failed) return;
        CloseHandle(pi.hThread);
        process_ = pi.hProcess;
    }
    ~ConsoleRun() {
        if (process_) {
            TerminateProcess(process_, 99);
            WaitForSingleObject(process_, 5000);
            CloseHandle(process_);
        }
        for (HANDLE h : {in_write_, out_read_})
            if (h) CloseHandle(h);
    }

    bool started() const { return process_ != nullptr; }

    // Ends the run at once, as Task Manager or a post-processor's kill does.
    void kill() {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 30000);
    }

    // Reads byte by byte until the output holds `text`; false when the run
    // ends or 60 s pass first.
    bool read_until(const std::string& text) {
        for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start < 60000;) {
            if (out_.find(text) != std::string::npos) return true;
            DWORD available = 0;
            if (!PeekNamedPipe(out_read_, nullptr, 0, nullptr, &available, nullptr)) return false;
            if (available == 0) {
                Sleep(10);
                continue;
            }
            char byte = 0;
            DWORD got = 0;
            if (!ReadFile(out_read_, &byte, 1, &got, nullptr) || got == 0) return false;
            out_ += byte;
        }
        return false;
    }

    // Reads the rest of the output in a thread of its own, so that the run
    // can go on writing.
    void drain() { CreateThread(nullptr, 0, drain_pipe, out_read_, 0, nullptr); }

    // A thread routine of its own: a lambda converts only to the default
    // calling convention, which on 32-bit x86 is not the WINAPI one.
    static DWORD WINAPI drain_pipe(void* pipe) {
        char buf[256];
        DWORD got = 0;
        while (ReadFile(static_cast<HANDLE>(pipe), buf, sizeof buf, &got, nullptr) && got > 0) {
        }
        return 0;
    }

    std::optional<DWORD> wait(DWORD ms) {
        if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return code;
    }

    const std::string& out() const { return out_; }

private:
    HANDLE process_ = nullptr;
    HANDLE in_write_ = nullptr;
    HANDLE out_read_ = nullptr;
    std::string out_;
};

class CliControlEvents : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Kept for the whole binary: an event may come in after a test ends.
        SetConsoleCtrlHandler(keep_running, TRUE);
    }
    void SetUp() override {
        DWORD mode = 0;
        ASSERT_TRUE(GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
            << "no console: run under a pseudo-terminal";
        clean_config_dir();
    }
    void TearDown() override { clean_config_dir(); }

    static void send_ctrl_c() {
        ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
    }

    // A valid file, no editor to start, an output folder that is missing.
    static void write_config() {
        write_file(CONFIG_FILE_W,
                   "cimco_path: ''\nfallback_program: ''\noutput_path: 'C:\\varnelo-missing'\n"
                   "support_extensions: [nc]\nautoclose: false\n");
    }
};

TEST_F(CliControlEvents, AtTheClosingPromptTheRunEndsWithStatusZero) {
    write_config();
    ConsoleRun run(L"");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.read_until(PROMPT)) << run.out();
    send_ctrl_c();
    EXPECT_EQ(run.wait(30000), 0u);
}

TEST_F(CliControlEvents, BeforeThePromptTheRunEndsWithStatusOne) {
    write_config();
    ConsoleRun run(L"");
    ASSERT_TRUE(run.started());
    // The first byte of the first record: the run is held in that write,
    // in the middle of its work.
    ASSERT_TRUE(run.read_until("[")) << run.out();
    send_ctrl_c();
    EXPECT_EQ(run.wait(30000), 1u);
}

TEST_F(CliControlEvents, AWriteOfTheDefaultFileUnderWayIsFinishedFirst) {
    ConsoleRun run(L"-d");
    ASSERT_TRUE(run.started());
    // This record is written while the new file is still open.
    ASSERT_TRUE(run.read_until("created new config file:")) << run.out();
    send_ctrl_c();
    EXPECT_FALSE(run.wait(1000).has_value()) << "ended with config.yml still open";
    run.drain();
    EXPECT_EQ(run.wait(30000), 1u);
    const std::string text = read_file(CONFIG_FILE_W);
    EXPECT_TRUE(text.starts_with("cimco_path: ") && text.ends_with("\nautoclose: false\n")) << text;
    EXPECT_FALSE(path_exists(CONFIG_FILE_W + L".new"));
}

// The Unix path of a Windows one (Wine's own export).
std::string unix_path(const std::wstring& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    // Through void (*)(), the one function type a cast may pass through.
    auto convert = reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* got = convert(path.c_str());
    if (!got) return {};
    std::string out(got);
    HeapFree(GetProcessHeap(), 0, got);
    return out;
}

// A run of varnelo.exe under another login: Wine takes the login from the
// Unix USER of a new Wine process, and does not track a Unix process it
// starts, so the run reports its output and its status through files.
// Gives the output, or nothing when it did not end in time.
std::optional<std::string> run_as(const std::string& login, const std::string& args) {
    const std::wstring dir = fresh_temp_dir(L"another-login");
    const std::string out = unix_path(dir + L"\\out.txt");
    const std::string status = unix_path(dir + L"\\status.txt");
    const std::string exe = unix_path(build_file(L"varnelo.exe"));
    const std::string loader = wine_loader();
    if (out.empty() || status.empty() || exe.empty() || loader.empty()) return std::nullopt;
    const std::string script = "USER=" + login + " '" + loader + "' '" + exe + "' " + args +
                               " </dev/null >'" + out + "' 2>&1; echo $? >'" + status +
                               ".part'; mv '" + status + ".part' '" + status + "'";
    std::wstring cmd = L"Z:\\bin\\sh -c \"" + win::to_wide(script) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (start_own(
            [&]() -> std::optional<DWORD> {
                if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &si, &pi))
                    return std::nullopt;
                return GetLastError();
            },
            "sh"))
        return std::nullopt;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!wait_for_file(dir + L"\\status.txt")) return std::nullopt;
    return read_file(dir + L"\\out.txt");
}

// A run killed while it writes the defaults (after it moved the user's file
// that did not decode to the backup), then a run under another login: no
// config.yml is left or only a whole one, never a cut-short config.yml.new,
// and the backup keeps the user's file.
TEST_F(CliControlEvents, ARunKilledWhileItWritesLeavesNoFileOrAWholeOne) {
    const std::wstring backup = CONFIG_FILE_W + L".bak";
    const std::string users =
        "cimco_path: ''\nfallback_program: ''\noutput_path: 'C:\\varnelo-missing'\n"
        "support_extensions: [nc]\nautoclose: да\n";
    const std::string alices = default_file_text(own_login());
    // Before the new file is made, and inside the write, the new file open.
    for (const char* step : {"create_dir_all -> ", "created new config file:"}) {
        SCOPED_TRACE(step);
        clean_config_dir();
        write_file(CONFIG_FILE_W, users);
        {
            ConsoleRun run(L"-d");
            ASSERT_TRUE(run.started());
            ASSERT_TRUE(run.read_until(step)) << run.out();
            run.kill();
        }
        bool there = false;
        const std::string left = read_file(CONFIG_FILE_W, &there);
        if (there) {
            EXPECT_EQ(left, alices);
        }
        EXPECT_FALSE(path_exists(CONFIG_FILE_W + L".new"));
        EXPECT_EQ(read_file(backup), users);

        if (!running_under_wine()) continue;  // another login needs a second account there
        std::optional<std::string> bobs_run = run_as("bob-varnelo", "-d");
        ASSERT_TRUE(bobs_run.has_value()) << "the second login's run did not end";
        EXPECT_EQ(read_file(CONFIG_FILE_W), there ? alices : default_file_text("bob-varnelo"))
            << *bobs_run;
        EXPECT_EQ(read_file(backup), users) << *bobs_run;
        EXPECT_FALSE(path_exists(CONFIG_FILE_W + L".new"));
    }
}

}  // namespace
}  // namespace varnelo::test
