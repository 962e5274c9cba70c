// Starting programs for real: the stand-in editor records the command line it
// got and the argv its own C runtime made of it; batch files run through
// Wine's cmd.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include "config/app_config.hpp"
#include "handoff/discovery_win.hpp"
#include "handoff/editor_launch_win.hpp"
#include "log/debug_description.hpp"
#include "log/log_sink.hpp"
#include "process/command_line.hpp"
#include "process/start_program_win.hpp"
#include "standin/standin_log.hpp"
#include "support/files.hpp"
#include "support/launch_plan_print.hpp"
#include "support/log_capture.hpp"
#include "support/process.hpp"
#include "support/started_process.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

using test::build_file;
using test::ChildrenEnded;
using test::fresh_dir_of_this_test;
using test::path_exists;
using test::read_file;
using test::write_file;

using test::Collect;
using test::Record;

const std::string& CHILD = test::STARTED_PROCESS;
const Record OPENING{LogLevel::Info, "Открытие УП в Cimco Edit"};
const Record EDITOR_FAILED{LogLevel::Warn,
                           "Не удалось открыть УП в Cimco Edit. Открытие резервной программой."};
const Record FALLBACK_FAILED{LogLevel::Warn, "Не удалось запустить резервной программой."};
const Record STARTED{LogLevel::Debug, CHILD};

// What the stand-in wrote: its raw command line and its argv, and how many
// times it was started.
using StandinReport = test::StandinRecord;

StandinReport read_report(const std::wstring& log) {
    return test::read_standin_log(read_file(log));
}

class HandoffLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fresh_dir_of_this_test(L"handoff-");
        folder_ = win::from_wide(dir_);
        standin_ = win::from_wide(build_file(L"standin_editor.exe"));
        GetCurrentDirectoryW(MAX_PATH, saved_cwd_);
        // Anything a broken quoting let cmd.exe run would land here.
        SetCurrentDirectoryW(dir_.c_str());
    }
    void TearDown() override {
        SetCurrentDirectoryW(saved_cwd_);
        SetEnvironmentVariableW(L"STANDIN_LOG", nullptr);
    }

    // A fresh log for the stand-in; started programs inherit the variable.
    std::wstring new_log() {
        std::wstring log = dir_ + L"\\standin-" + std::to_wstring(++logs_) + L".log";
        SetEnvironmentVariableW(L"STANDIN_LOG", log.c_str());
        return log;
    }

    std::wstring dir_;
    std::string folder_;
    std::string standin_;
    wchar_t saved_cwd_[MAX_PATH] = {};
    int logs_ = 0;
};

// Names and worse that must reach the program as one argument, unchanged.
const std::vector<std::string> ARGUMENTS = {
    "C:\\NC\\PART.NC",
    "Z:\\Creo Settings TQR\\user1_6_0\\NC_OUT\\ДЕТАЛЬ 1.NC",
    "C:\\out\\a&b.nc",
    "C:\\out dir\\a & b.nc",
    "C:\\out\\100% %PATH%.nc",
    "C:\\out\\it's (1) ^2 !x!.nc",
    "",
    "with space\\",
    "\\\\server\\share\\a b\\",
    "a\"b",
    "a\\\"b c",
    "x\\\\ \\\\\"y",
};

TEST_F(HandoffLaunch, ArgumentArrivesAsExactlyOneArgument) {
    for (const std::string& arg : ARGUMENTS) {
        std::wstring log = new_log();
        ChildrenEnded ended;
        std::expected<StartedProcess, IoError> started = start_program(standin_, arg);
        ASSERT_TRUE(started.has_value()) << error_text(started.error());
        ASSERT_TRUE(ended.wait());
        StandinReport report = read_report(log);
        EXPECT_EQ(report.runs, 1) << arg;
        EXPECT_EQ(report.argv, (std::vector<std::string>{standin_, arg})) << report.command_line;
    }
}

TEST_F(HandoffLaunch, BareNameIsFoundOnThePath) {
    std::string build = win::from_wide(build_file(L""));
    wchar_t saved[32767];
    DWORD n = GetEnvironmentVariableW(L"PATH", saved, 32767);
    std::wstring path = L";" + win::to_wide(build) + L";" + std::wstring(saved, n);
    SetEnvironmentVariableW(L"PATH", path.c_str());
    std::wstring log = new_log();
    ChildrenEnded ended;
    std::expected<StartedProcess, IoError> started = start_program("standin_editor", "C:\\a b.nc");
    SetEnvironmentVariableW(L"PATH", saved);
    ASSERT_TRUE(started.has_value()) << error_text(started.error());
    ASSERT_TRUE(ended.wait());
    StandinReport report = read_report(log);
    // The command line names the program as configured, not the file found.
    EXPECT_EQ(report.argv, (std::vector<std::string>{"standin_editor", "C:\\a b.nc"}));
}

TEST_F(HandoffLaunch, StartFailures) {
    struct Case {
        std::string program;
        std::optional<std::uint32_t> code;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"", std::nullopt, ErrorKind::InvalidInput},
        {folder_ + "\\", std::nullopt, ErrorKind::InvalidInput},
        {"no-such-program-varnelo", std::nullopt, ErrorKind::NotFound},
        {folder_ + "\\missing.exe", 2, ErrorKind::NotFound},
        {folder_ + "\\missing", 2, ErrorKind::NotFound},
    };
    for (const Case& c : cases) {
        std::expected<StartedProcess, IoError> started = start_program(c.program, "p.nc");
        ASSERT_FALSE(started.has_value()) << c.program;
        EXPECT_EQ(started.error().code, c.code) << c.program << ": " << error_text(started.error());
        EXPECT_EQ(started.error().kind, c.kind) << c.program;
    }
}

TEST_F(HandoffLaunch, EditorOrFallback) {
    // A copy of the stand-in named X.exe, configured without its ".exe".
    std::wstring copy = dir_ + L"\\X.exe";
    ASSERT_TRUE(CopyFileW(build_file(L"standin_editor.exe").c_str(), copy.c_str(), FALSE));
    const std::string nc = folder_ + "\\NC OUT\\ДЕТАЛЬ & 1.NC";
    const std::string missing = folder_ + "\\CIMCOEdit.exe";

    struct Case {
        std::string cimco_path;
        std::string program_seen;  // the stand-in's argv[0]: the program text
        bool editor_fails;
        std::string failure_text;  // error_text of the failure, "" for an OS error
    };
    const Case cases[] = {
        {folder_ + "\\X", folder_ + "\\X", false, ""},
        {missing, standin_, true, ""},
        {"", standin_, true, "program path has no file name"},
    };
    for (const Case& c : cases) {
        AppConfig config{c.cimco_path, standin_, folder_, {"nc"}, false};
        std::wstring log = new_log();
        Collect records;
        ChildrenEnded ended;
        open_in_editor(config.cimco_path, config.fallback_program, nc);
        ASSERT_TRUE(ended.wait());
        StandinReport report = read_report(log);
        EXPECT_EQ(report.runs, 1) << c.cimco_path;
        EXPECT_EQ(report.argv, (std::vector<std::string>{c.program_seen, nc})) << c.cimco_path;

        if (!c.editor_fails) {
            EXPECT_EQ(records.records, (std::vector<Record>{OPENING, STARTED}));
            continue;
        }
        ASSERT_EQ(records.records.size(), 4u) << c.cimco_path;
        EXPECT_EQ(records.records[0], OPENING);
        EXPECT_EQ(records.records[1], EDITOR_FAILED);
        EXPECT_EQ(records.records[2].level, LogLevel::Debug);
        if (c.failure_text.empty()) {
            // The system's own wording differs between Windows and Wine; the form does not.
            EXPECT_TRUE(records.records[2].message.ends_with(" (os error 2)"))
                << records.records[2].message;
        } else {
            EXPECT_EQ(records.records[2].message, c.failure_text);
        }
        EXPECT_EQ(records.records[3], STARTED);
    }
}

TEST_F(HandoffLaunch, FallbackFailureIsReportedWithBothRecords) {
    AppConfig config{
        folder_ + "\\CIMCOEdit.exe", "no-such-fallback-varnelo", folder_, {"nc"}, false};
    Collect records;
    open_in_editor(config.cimco_path, config.fallback_program, folder_ + "\\p.nc");
    ASSERT_EQ(records.records.size(), 5u);
    EXPECT_EQ(records.records[0], OPENING);
    EXPECT_EQ(records.records[1], EDITOR_FAILED);
    EXPECT_TRUE(records.records[2].message.ends_with(" (os error 2)"))
        << records.records[2].message;
    EXPECT_EQ(records.records[3], FALLBACK_FAILED);
    EXPECT_EQ(records.records[4],
              (Record{LogLevel::Debug,
                      "Error {\n    kind: NotFound,\n    message: \"program not found\",\n}"}));
}

// A batch file that hands its first argument on to the stand-in.
std::string write_forwarding_batch(const std::wstring& path) {
    write_file(path,
               "@echo off\r\n\"" + win::from_wide(build_file(L"standin_editor.exe")) + "\" %1\r\n");
    return win::from_wide(path);
}

// Each name hides a command; cmd.exe runs in the test's folder, so any of
// them that ran would leave a canary folder there.
const std::vector<std::string> OPERATOR_NAMES = {
    "plain.nc",
    "a&b.nc",
    "x & mkdir canary1 & y.nc",
    "^& mkdir canary2 ^&.nc",
    "it's (1) !x! & (mkdir canary3) | more.nc",
    "a,b;c=d.nc",
    "trailing\\",
};
const std::vector<std::string> PERCENT_NAMES = {
    "100% & mkdir canary4 & x.nc",
    "%PATH%.nc",
    "%COMSPEC% & mkdir canary5 & %cd%.nc",
    "%nonexistent%.nc",
};
// Batch parameters in a name: Wine's cmd.exe (8.0) expands them again and
// again inside the value of %1 and never ends, so under Wine they are only
// sent to cmd.exe itself, not through a batch file.
const std::string PARAMETER_NAME = "%~1 %1 %%.nc";

TEST_F(HandoffLaunch, CmdGivesTheEncodedArgumentOnAsText) {
    // The exact command line built for a batch file, with the stand-in in the
    // batch file's place: what cmd.exe hands on shows how it read the line.
    // The cmd.exe the tool itself would start.
    const std::wstring system = win::to_wide(test::native_system_folder());
    std::vector<std::string> names = OPERATOR_NAMES;
    names.insert(names.end(), PERCENT_NAMES.begin(), PERCENT_NAMES.end());
    names.push_back(PARAMETER_NAME);
    names.push_back("");
    for (const std::string& name : names) {
        const std::string arg = name.empty() ? name : folder_ + "\\NC OUT\\" + name;
        std::wstring log = new_log();
        std::expected<std::string, IoError> line = batch_command_line(standin_, arg);
        ASSERT_TRUE(line.has_value()) << arg;
        test::ProcessOptions run;
        run.application = system + L"\\cmd.exe";
        run.command_line = win::to_wide(*line);
        // The test's own start of cmd.exe: a trip that reached nothing is made again.
        StandinReport report;
        test::make_own_trip(
            [&] {
                DeleteFileW(log.c_str());
                test::ProcessResult result = test::run_process(run);
                EXPECT_FALSE(result.timed_out);
                report = read_report(log);
                return report.runs > 0;
            },
            *line);
        EXPECT_EQ(report.runs, 1) << *line;
        EXPECT_EQ(report.argv, (std::vector<std::string>{standin_, arg})) << *line;
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(path_exists(dir_ + L"\\canary" + std::to_wstring(i)))
            << "canary " << i << " ran";
}

TEST_F(HandoffLaunch, BatchFileReceivesTheNameAsText) {
    const std::string batch = write_forwarding_batch(dir_ + L"\\fallback.bat");
    auto run_batch = [&](const std::string& arg) {
        std::wstring log = new_log();
        ChildrenEnded ended;
        std::expected<StartedProcess, IoError> started = start_program(batch, arg);
        EXPECT_TRUE(started.has_value()) << error_text(started.error());
        EXPECT_TRUE(ended.wait()) << arg;
        return read_report(log);
    };
    for (const std::string& name : OPERATOR_NAMES) {
        const std::string arg = folder_ + "\\NC OUT\\" + name;
        StandinReport report = run_batch(arg);
        EXPECT_EQ(report.runs, 1) << arg;
        // "%1" keeps the quotes cmd.exe was given; the stand-in's runtime takes them off.
        EXPECT_EQ(report.argv, (std::vector<std::string>{standin_, arg})) << report.command_line;
    }
    EXPECT_EQ(run_batch("").argv, (std::vector<std::string>{standin_, ""}));
    // Wine's cmd.exe (8.0) expands percent signs once more inside the value it
    // puts in for %1 (Windows does not rescan it), so through a real batch
    // file these names arrive altered under Wine; the test above shows that
    // cmd.exe itself receives them as text. What must hold anywhere: still
    // one argument, and nothing hidden in the name runs. On Windows the name
    // arrives whole, batch parameters too.
    std::vector<std::string> percent_names = PERCENT_NAMES;
    if (!test::running_under_wine()) percent_names.push_back(PARAMETER_NAME);
    for (const std::string& name : percent_names) {
        const std::string arg = folder_ + "\\NC OUT\\" + name;
        StandinReport report = run_batch(arg);
        EXPECT_EQ(report.runs, 1) << name;
        EXPECT_EQ(report.argv.size(), 2u) << report.command_line;
        if (!test::running_under_wine()) {
            EXPECT_EQ(report.argv, (std::vector<std::string>{standin_, arg}))
                << report.command_line;
        }
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(path_exists(dir_ + L"\\canary" + std::to_wstring(i)))
            << "canary " << i << " ran";
}

TEST_F(HandoffLaunch, BatchFallbackThroughTheWholeHandOff) {
    // A real file whose name holds a command, found by the scan and handed to
    // a batch-file fallback after CIMCO Edit fails.
    const std::wstring name = L"деталь & mkdir canary & (1).nc";
    write_file(dir_ + L"\\out\\" + name, "G0\n");
    AppConfig config{folder_ + "\\CIMCOEdit.exe",
                     write_forwarding_batch(dir_ + L"\\fb.CMD"),
                     folder_ + "\\out",
                     {"nc"},
                     false};
    std::optional<NcCandidate> found =
        find_latest_nc_program(config.output_path, config.support_extensions);
    ASSERT_TRUE(found.has_value());
    std::wstring log = new_log();
    Collect records;
    ChildrenEnded ended;
    open_in_editor(config.cimco_path, config.fallback_program, found->path);
    ASSERT_TRUE(ended.wait());
    ASSERT_EQ(records.records.size(), 4u);
    EXPECT_EQ(records.records[1], EDITOR_FAILED);
    EXPECT_EQ(records.records[3], STARTED);
    StandinReport report = read_report(log);
    ASSERT_EQ(report.argv.size(), 2u) << report.command_line;
    EXPECT_EQ(report.argv[1], folder_ + "\\out\\" + win::from_wide(name));
    EXPECT_TRUE(path_exists(win::to_wide(report.argv[1])));
    EXPECT_FALSE(path_exists(dir_ + L"\\canary"));
}

// Windows drops trailing dots and spaces of the last name, and the default
// stream suffix, before it opens a file: every one of these texts opens
// run.bat or run.cmd, so each must run through cmd.exe with the argument
// encoded. The plan shows it whatever Wine itself does with such a name; the
// start then shows the batch file really ran and got the argument whole.
TEST_F(HandoffLaunch, EverySpellingOfABatchFileRunsThroughCmd) {
    const std::string bat = write_forwarding_batch(dir_ + L"\\run.bat");
    const std::string cmd = write_forwarding_batch(dir_ + L"\\run.cmd");
    CreateDirectoryW((dir_ + L"\\sub").c_str(), nullptr);
    const std::string arg = "C:\\NC OUT\\a&b (1).nc";
    const std::string encoded = "\"C:\\NC OUT\\a&b (1).nc\"";
    const std::string cmd_exe = test::native_system_folder() + "\\cmd.exe";

    struct Case {
        std::string program;
        std::string batch;  // the file cmd.exe must be given
        bool startable;     // Wine opens this spelling too (it has no streams); Windows all
    };
    const Case cases[] = {
        {folder_ + "\\run.bat", bat, true},
        {folder_ + "\\RUN.CMD", folder_ + "\\RUN.CMD", true},
        {folder_ + "\\run.bat.", bat, true},
        {folder_ + "\\run.bat ", bat, true},
        {folder_ + "\\run.bat. .", bat, true},
        {folder_ + "\\run.cmd  ..", cmd, true},
        {folder_ + "\\run.bat::$DATA", bat, false},
        {folder_ + "\\run.BAT::$data", folder_ + "\\run.BAT", false},
        {folder_ + "\\run.bat::$DATA. ", bat, false},
        {folder_ + "\\sub\\..\\run.bat.", bat, true},
        {folder_ + "\\run.bat\\.", bat, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan_program_start(c.program, arg),
                  (LaunchPlan{cmd_exe, "cmd.exe /e:ON /v:OFF /d /c \"\"" + c.batch + "\" " +
                                           encoded + "\""}))
            << c.program;
        if (!c.startable && test::running_under_wine()) continue;
        std::wstring log = new_log();
        ChildrenEnded ended;
        std::expected<StartedProcess, IoError> started = start_program(c.program, arg);
        ASSERT_TRUE(started.has_value()) << c.program << ": " << error_text(started.error());
        ASSERT_TRUE(ended.wait());
        StandinReport report = read_report(log);
        EXPECT_EQ(report.runs, 1) << c.program;
        EXPECT_EQ(report.argv, (std::vector<std::string>{standin_, arg})) << c.program;
    }

    // Under "\\?\" Windows normalises nothing, so "run.bat." is a file of its
    // own: here a program, which is started as it is, beside the batch file.
    // (Wine drops the dot even there and cannot start it; the plan is what
    // holds here.) "\\.\" is normalised like a plain path.
    // In a folder of its own, removed by the same spelling: no other path
    // can name that file, and the plain "run.bat" beside it must stay.
    const std::string dotted = folder_ + "\\dotted";
    const std::string dotted_bat = write_forwarding_batch(win::to_wide(dotted) + L"\\run.bat");
    const std::string exe_with_dot = "\\\\?\\" + dotted + "\\run.bat.";
    struct RemovedAfter {
        std::wstring path;
        ~RemovedAfter() { DeleteFileW(path.c_str()); }
    } removed{win::to_wide(exe_with_dot)};
    ASSERT_TRUE(CopyFileW(win::to_wide(standin_).c_str(), removed.path.c_str(), FALSE));
    EXPECT_EQ(plan_program_start(exe_with_dot, arg),
              (LaunchPlan{exe_with_dot, "\"" + exe_with_dot + "\" " + encoded}));
    EXPECT_TRUE(read_file(win::to_wide(dotted_bat)).starts_with("@echo off"));
    EXPECT_EQ(plan_program_start("\\\\?\\" + dotted_bat, arg),
              (LaunchPlan{cmd_exe, "cmd.exe /e:ON /v:OFF /d /c \"\"\\\\?\\" + dotted_bat + "\" " +
                                       encoded + "\""}));
    EXPECT_EQ(plan_program_start("\\\\.\\" + folder_ + "\\run.cmd.", arg).value().application,
              cmd_exe);

    // Found by a bare name on the path, trailing dot and all.
    wchar_t saved[32767];
    DWORD n = GetEnvironmentVariableW(L"PATH", saved, 32767);
    SetEnvironmentVariableW(L"PATH", (dir_ + L";" + std::wstring(saved, n)).c_str());
    std::expected<LaunchPlan, IoError> bare = plan_program_start("run.bat.", arg);
    SetEnvironmentVariableW(L"PATH", saved);
    EXPECT_EQ(bare, (LaunchPlan{cmd_exe,
                                "cmd.exe /e:ON /v:OFF /d /c \"\"" + bat + "\" " + encoded + "\""}));
}

// cmd.exe expands %name% inside the quoted program path as well: a batch file
// in a folder named "%OS%" must run, not the one in "Windows_NT" beside it.
// Each batch file tells the stand-in which one it is.
TEST_F(HandoffLaunch, BatchFileInAFolderWithPercentSignsOrOperatorsIsTheOneThatRuns) {
    wchar_t saved_os[256];
    DWORD os_length = GetEnvironmentVariableW(L"OS", saved_os, 256);
    SetEnvironmentVariableW(L"OS", L"Windows_NT");
    auto batch_in = [&](const std::wstring& folder, const std::string& mark) {
        std::wstring path = dir_ + L"\\" + folder + L"\\e.bat";
        write_file(path, "@echo off\r\n\"" + standin_ + "\" " + mark + " %1\r\n");
        return win::from_wide(path);
    };
    batch_in(L"Windows_NT", "expanded");
    batch_in(L"100", "expanded");
    const std::pair<std::wstring, std::string> folders[] = {
        {L"%OS%", "percent"},          {L"100%", "trailing-percent"}, {L"%%OS%%", "doubled"},
        {L"a^b!c&d (e)", "operators"}, {L"%OS% & ^!x! (1)", "both"},
    };
    const std::string arg = "C:\\NC\\P.NC";
    for (const auto& [folder, mark] : folders) {
        const std::string batch = batch_in(folder, mark);
        std::wstring log = new_log();
        ChildrenEnded ended;
        std::expected<StartedProcess, IoError> started = start_program(batch, arg);
        ASSERT_TRUE(started.has_value()) << batch << ": " << error_text(started.error());
        ASSERT_TRUE(ended.wait());
        StandinReport report = read_report(log);
        EXPECT_EQ(report.runs, 1) << batch;
        EXPECT_EQ(report.argv, (std::vector<std::string>{standin_, mark, arg})) << batch;
    }
    SetEnvironmentVariableW(L"OS", os_length ? saved_os : nullptr);
}

TEST_F(HandoffLaunch, BatchArgumentWithLineBreakIsRefused) {
    const std::string batch = write_forwarding_batch(dir_ + L"\\fallback.bat");
    std::wstring log = new_log();
    for (const char* arg : {"a\nb.nc", "a\rb.nc"}) {
        std::expected<StartedProcess, IoError> started = start_program(batch, arg);
        EXPECT_EQ(started, std::unexpected(IoError::fixed(ErrorKind::InvalidInput,
                                                          "batch file arguments are invalid")));
    }
    EXPECT_FALSE(path_exists(log));  // nothing was started
}

}  // namespace
}  // namespace varnelo
