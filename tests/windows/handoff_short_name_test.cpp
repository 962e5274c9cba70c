// CIMCO Edit configured through a batch file's 8.3 short name, as an older
// installer or a copied shortcut may write it: "CIMCOL~1.BAT" must still be
// known as a batch file, run through cmd.exe, and get the NC program's path
// whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "handoff/editor_launch_win.hpp"
#include "log/debug_description.hpp"
#include "log/log_sink.hpp"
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

using test::Collect;
using test::Record;

// The short form of an existing path; the path itself when the system has
// none for it.
std::wstring short_path(const std::wstring& path) {
    DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return path;
    std::wstring out(size, L'\0');
    DWORD got = GetShortPathNameW(path.c_str(), out.data(), size);
    if (got == 0 || got >= size) return path;
    out.resize(got);
    return out;
}

TEST(HandoffShortName, BatchFileNamedByItsShortNameRunsThroughCmd) {
    const std::wstring dir = test::fresh_temp_dir(L"short-name");
    const std::string standin = win::from_wide(test::build_file(L"standin_editor.exe"));
    const std::wstring batch = dir + L"\\CIMCO Edit Folder\\cimco launcher.bat";
    test::write_file(batch, "@echo off\r\n\"" + standin + "\" %1\r\n");

    const std::wstring shortened = short_path(batch);
    const std::wstring leaf = shortened.substr(shortened.find_last_of(L'\\') + 1);
    if (_wcsicmp(leaf.c_str(), L"cimco launcher.bat") == 0)
        GTEST_SKIP() << "the system made no 8.3 name for " << win::from_wide(batch)
                     << " (Wine makes none; on Windows a volume can have them turned off: "
                        "fsutil 8dot3name query)";
    const std::string cimco = win::from_wide(shortened);
    std::printf("cimco_path by its short name: %s\n", cimco.c_str());
    ASSERT_EQ(cimco.find(' '), std::string::npos) << cimco;
    ASSERT_TRUE(cimco.ends_with(".BAT")) << cimco;

    // What cmd.exe is given: the short name, quoted, and the encoded path.
    const std::string nc = win::from_wide(dir) + "\\NC OUT\\деталь & 1 (2).nc";
    EXPECT_EQ(plan_program_start(cimco, nc),
              (LaunchPlan{test::native_system_folder() + "\\cmd.exe",
                          "cmd.exe /e:ON /v:OFF /d /c \"\"" + cimco + "\" \"" + nc + "\"\""}));

    const std::wstring log = dir + L"\\standin.log";
    SetEnvironmentVariableW(L"STANDIN_LOG", log.c_str());
    Collect records;
    {
        test::ChildrenEnded ended;
        open_in_editor(cimco, "no-such-fallback-varnelo", nc);
        EXPECT_TRUE(ended.wait());
    }
    SetEnvironmentVariableW(L"STANDIN_LOG", nullptr);
    // Started at the first try: no warning, no fallback.
    EXPECT_EQ(records.records, (std::vector<Record>{{LogLevel::Info, "Открытие УП в Cimco Edit"},
                                                    {LogLevel::Debug, test::STARTED_PROCESS}}));
    test::StandinRecord report = test::read_standin_log(test::read_file(log));
    EXPECT_EQ(report.runs, 1);
    EXPECT_EQ(report.argv, (std::vector<std::string>{standin, nc})) << report.command_line;
}

}  // namespace
}  // namespace varnelo
