// Generated hostile arguments through real peers: the stand-in editor's own C
// runtime, and cmd.exe running a batch file. Each argument must arrive as
// exactly one argument equal to the one sent, and nothing hidden in one may
// ever run.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "log/debug_description.hpp"
#include "process/command_line.hpp"
#include "process/start_program_win.hpp"
#include "standin/standin_log.hpp"
#include "support/figures.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "win/process.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

using test::build_file;
using test::ChildrenEnded;
using test::fresh_temp_dir;
using test::path_exists;
using test::read_file;
using test::running_under_wine;
using test::write_file;

// The arguments the stand-in's C runtime made of its command line, its own
// name first; empty when it wrote no complete record.
std::vector<std::string> parsed_arguments(const std::wstring& log) {
    test::StandinRecord record = test::read_standin_log(read_file(log));
    if (!record.complete()) return {};
    return record.argv;
}

std::string shown(const std::vector<std::string>& argv) {
    std::string out;
    for (const std::string& a : argv) out += "[" + a + "] ";
    return out;
}

// Builds arguments from pieces, the same ones on every run.
class Generator {
public:
    Generator(std::vector<std::string> pieces, unsigned seed)
        : pieces_(std::move(pieces)), rng_(seed) {}

    std::string next(std::size_t most_pieces) {
        std::size_t count = std::uniform_int_distribution<std::size_t>(0, most_pieces)(rng_);
        std::string out;
        std::uniform_int_distribution<std::size_t> pick(0, pieces_.size() - 1);
        for (std::size_t i = 0; i < count; ++i) out += pieces_[pick(rng_)];
        return out;
    }

private:
    std::vector<std::string> pieces_;
    std::mt19937 rng_;
};

// What these tests check is the tool's plan of a start: the program it picks
// and the command line it encodes, as real peers read it. Over a thousand
// starts under load, Wine now and then fails one with "Internal error"
// (1359), the new process gone before it was ready; so the plan is started by
// the test itself, whose start may be tried again. The tool's own start is
// tested in the launch tests, where nothing retries it.
std::expected<StartedProcess, IoError> start_as_planned(std::string_view program,
                                                        std::string_view argument) {
    std::expected<LaunchPlan, IoError> plan = plan_program_start(program, argument);
    if (!plan) return std::unexpected(plan.error());
    return test::create_own_process(win::to_wide(plan->application),
                                    win::to_wide(plan->command_line));
}

// Starts one process with the stand-in's log set to `log`, waits until it
// and every process it started have ended, and reads what the stand-in
// recorded; one at a time.
template <class Start>
std::vector<std::string> run_and_read(const std::wstring& log, Start start) {
    {
        ChildrenEnded children;
        SetEnvironmentVariableW(L"STANDIN_LOG", log.c_str());
        start();
        SetEnvironmentVariableW(L"STANDIN_LOG", nullptr);
        EXPECT_TRUE(children.wait()) << "a started program still runs";
    }
    std::vector<std::string> got = parsed_arguments(log);
    DeleteFileW(log.c_str());
    return got;
}

// One trip of the test's own start; one that reached nothing is made again
// (see make_own_trip), one that delivered wrong bytes never.
template <class Start>
std::vector<std::string> trip(const std::wstring& log, Start start, bool again_if_nothing,
                              const std::string& what) {
    std::vector<std::string> got;
    test::make_own_trip(
        [&] {
            got = run_and_read(log, start);
            return !got.empty() || !again_if_nothing;
        },
        what);
    return got;
}

struct RoundTrips {
    std::size_t whole = 0;
    std::size_t unrecorded = 0;  // of the arguments not compared
    std::size_t shown_failures = 0;

    void expect(const std::vector<std::string>& got, const std::vector<std::string>& wanted,
                const std::string& context) {
        if (got == wanted) {
            ++whole;
            return;
        }
        // A broken encoding would fail hundreds of times; the first few tell it.
        if (++shown_failures <= 20)
            ADD_FAILURE() << context << "\n  sent:     " << shown(wanted)
                          << "\n  received: " << shown(got);
    }
};

TEST(ProcessHostilePeers, StandinEditorParsesEveryGeneratedArgumentWhole) {
    const std::wstring dir = fresh_temp_dir(L"hostile-standin");
    const std::string standin = win::from_wide(build_file(L"standin_editor.exe"));

    std::vector<std::string> args = {
        "",
        " ",
        "\t",
        "\"",
        "\\",
        "\\\\",
        "\\\"",
        "a\\\\\\\"b",
        "trailing\\",
        "two trailing \\\\",
        "\"quoted\"",
        "\"\"\"",
        "C:\\NC OUT\\деталь 1.nc",
        "\\\\server\\share\\NC OUT\\",
        "%PATH% & ^ ! \U0001F527",
        "a\nb\rc",
    };
    Generator gen(
        {"\"",         "\\", "\\\\\\", " ", "\t", "a",    "Z",    "9", ".", "ж", "Ё", "\U0001F527",
         "\U0001D11E", "%",  "&",      "^", "!",  "\\\"", "\"\"", "'", "=", ",", ";"},
        20240611u);
    while (args.size() < 1000) args.push_back(gen.next(14));

    RoundTrips trips;
    const std::wstring log = dir + L"\\log.txt";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::vector<std::string> got = trip(
            log,
            [&] {
                std::expected<StartedProcess, IoError> started = start_as_planned(standin, args[i]);
                EXPECT_TRUE(started.has_value())
                    << "argument " << i << ": " << error_text(started.error());
            },
            true, "argument " + std::to_string(i));
        trips.expect(got, {standin, args[i]}, "argument " + std::to_string(i));
    }
    test::print_figure("stand-in editor round trips: %zu of %zu arguments arrived whole\n",
                       trips.whole, args.size());
    EXPECT_EQ(trips.whole, args.size());
}

// A batch file that hands all it was given on to the stand-in editor, and a
// canary: commands hidden in the arguments would create its file.
class ProcessHostilePeersBatch : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fresh_temp_dir(L"hostile-batch");
        standin_ = win::from_wide(build_file(L"standin_editor.exe"));
        batch_ = win::from_wide(dir_) + "\\forward args.bat";
        write_file(win::to_wide(batch_), "@echo off\r\n\"" + standin_ + "\" %*\r\n");
        canary_ = win::from_wide(dir_) + "\\canary.txt";
    }

    std::vector<std::string> arguments() const {
        const std::string run = "echo CANARY>" + canary_;
        std::vector<std::string> args = {
            "& " + run,
            "&& " + run,
            "| " + run,
            "|| " + run,
            "^& " + run,
            "\") & " + run + " & (\"",
            "\"& " + run + " &\"",
            "\\\"& " + run + " &\\\"",
            "\\\\\"& " + run + " &\\\\\"",
            "^\" & " + run + " & ^\"",
            "(" + run + ")",
            ">" + canary_,
            ">>" + canary_,
            "2>" + canary_,
            "x<nul",
            "C:\\NC OUT\\a&b (1),c;d=e.nc",
            "!PATH!",
            "!x!&!y!",
            "%PATH%",
            "%CD%",
            "%~dp0",
            "%0 %1 %*",
            "%%",
            "%cd:~,%",
            "%=%",
            "100% & " + run,
            "\"%PATH%\" & " + run,
            "",
            " ",
            "\\",
            "end\\",
            "\"",
            "деталь \U0001F527 & " + run,
        };
        Generator gen({"&",
                       "|",
                       "<",
                       ">",
                       "^",
                       "(",
                       ")",
                       "%",
                       "!",
                       "\"",
                       ",",
                       ";",
                       "=",
                       " ",
                       "\t",
                       "\\",
                       "a",
                       "B",
                       "7",
                       "ж",
                       "\U0001F527",
                       "%PATH%",
                       "!PATH!",
                       "%cd:~,%",
                       " & " + run + " & ",
                       "\" & " + run + " & \"",
                       ">" + canary_},
                      19700101u);
        while (args.size() < 200) args.push_back(gen.next(10));
        return args;
    }

    // Starts one process per argument and compares what the stand-in
    // received with what was sent.
    template <class Start>
    RoundTrips run_all(const std::vector<std::string>& args, Start start,
                       bool (*compared)(const std::string&)) {
        RoundTrips trips;
        const std::wstring log = dir_ + L"\\log.txt";
        for (std::size_t i = 0; i < args.size(); ++i) {
            // An argument not compared may rightly reach nothing: not made again.
            std::vector<std::string> got = trip(
                log, [&] { start(args[i]); }, compared(args[i]), "argument " + std::to_string(i));
            if (compared(args[i]))
                trips.expect(got, {standin_, args[i]}, "argument " + std::to_string(i));
            else if (got.empty())
                ++trips.unrecorded;
        }
        return trips;
    }

    std::wstring dir_;
    std::string standin_;
    std::string batch_;
    std::string canary_;
};

bool always(const std::string&) { return true; }

// Wine's cmd.exe (8.0) expands percent signs once more inside the text it puts
// in for %* (Windows does not rescan it), so there an argument with a percent
// sign cannot come through a batch file unchanged, whatever the encoding; the
// cmd.exe test below shows cmd.exe itself receives it as text. Under Wine
// those arguments are checked for the canary only. An argument holding "%*"
// even makes Wine's cmd.exe expand without end and crash (with a debugger
// dump), so under Wine that one goes to cmd.exe itself only.
bool batch_comparable(const std::string& arg) {
    return arg.find('%') == std::string::npos || !running_under_wine();
}

bool batch_sendable(const std::string& arg) {
    return arg.find("%*") == std::string::npos || !running_under_wine();
}

TEST_F(ProcessHostilePeersBatch, BatchFileReceivesEveryArgumentAsText) {
    std::vector<std::string> args = arguments();
    std::erase_if(args, [](const std::string& a) { return !batch_sendable(a); });
    RoundTrips trips = run_all(
        args,
        [&](const std::string& arg) {
            std::expected<StartedProcess, IoError> started = start_as_planned(batch_, arg);
            EXPECT_TRUE(started.has_value()) << arg << ": " << error_text(started.error());
        },
        batch_comparable);
    std::size_t compared = 0;
    for (const std::string& a : args) compared += batch_comparable(a);
    EXPECT_FALSE(path_exists(win::to_wide(canary_))) << "a command hidden in an argument ran";
    test::print_figure(
        "batch file round trips: %zu of %zu arguments arrived whole, %zu more checked for the "
        "canary only (percent signs under Wine's cmd.exe; %zu of those never reached the "
        "stand-in); the canary never ran: %s\n",
        trips.whole, compared, args.size() - compared, trips.unrecorded,
        path_exists(win::to_wide(canary_)) ? "no" : "yes");
    EXPECT_EQ(trips.whole, compared);
}

TEST_F(ProcessHostilePeersBatch, CmdReadsTheBatchCommandLineAsText) {
    // The very command line built for a batch file, with the stand-in in the
    // batch file's place: what cmd.exe hands on shows how it read the line.
    std::vector<std::string> args = arguments();
    // The cmd.exe the tool itself would start.
    const std::wstring cmd = win::to_wide(test::native_system_folder()) + L"\\cmd.exe";
    RoundTrips trips = run_all(
        args,
        [&](const std::string& arg) {
            std::expected<std::string, IoError> line = batch_command_line(standin_, arg);
            ASSERT_TRUE(line.has_value()) << arg;
            // The test's own start of cmd.exe, not the tool's: a passing
            // failure of Wine's is tried again.
            std::expected<StartedProcess, IoError> started =
                test::create_own_process(cmd, win::to_wide(*line));
            EXPECT_TRUE(started.has_value()) << *line << ": " << error_text(started.error());
        },
        always);
    EXPECT_FALSE(path_exists(win::to_wide(canary_))) << "a command hidden in an argument ran";
    test::print_figure(
        "cmd.exe round trips: %zu of %zu arguments arrived whole; the canary never ran: %s\n",
        trips.whole, args.size(), path_exists(win::to_wide(canary_)) ? "no" : "yes");
    EXPECT_EQ(trips.whole, args.size());
}

}  // namespace
}  // namespace varnelo
