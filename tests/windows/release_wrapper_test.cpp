// The batch file shipped beside the exe for those who start the tool by a
// double-click: it runs the varnelo.exe beside it with the arguments it was
// given, waits for a key only when the run failed, and ends with the tool's
// status. Run from the release as staged, in a folder with a space and
// Cyrillic letters in its name, the way Explorer or a post-processor starts it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "standin/standin_log.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "win/system_folders.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

const std::wstring WRAPPER = L"varnelo-pause-on-error.cmd";

// Long enough for a start under Wine on a busy machine; a run that is meant
// to end and does not fails the test when this passes.
constexpr DWORD PATIENCE_MS = 60000;

std::wstring cmd_exe() { return win::to_wide(win::system_folder().value_or("")) + L"\\cmd.exe"; }

void copy(const std::wstring& from, const std::wstring& to) {
    ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE))
        << win::from_wide(from) << ": error " << GetLastError();
}

// What cmd.exe's pause writes before it waits, in this system's language.
std::string pause_prompt() {
    ProcessOptions o;
    o.application = cmd_exe();
    o.command_line = L"cmd.exe /d /c pause";
    o.stdin_data = "x";
    std::string out = run_process(o).out;
    return out.substr(0, out.find_last_not_of("\r\n") + 1);
}

class ReleaseWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        clean_config_dir();
        dir_ = fresh_temp_dir(L"пауза при ошибке");
        copy(build_file(L"package\\" + WRAPPER), dir_ + L"\\" + WRAPPER);
        prompt_ = pause_prompt();
        ASSERT_FALSE(prompt_.empty());
    }
    void TearDown() override { clean_config_dir(); }

    // The wrapper started as a double-click or a post-processor starts it:
    // through cmd.exe, by its full quoted path, `args` after it as typed.
    ProcessOptions wrapper_run(const std::wstring& args) const {
        ProcessOptions o;
        o.application = cmd_exe();
        o.command_line = L"cmd.exe /d /c \"\"" + dir_ + L"\\" + WRAPPER + L"\" " + args + L"\"";
        o.env = {{L"NO_COLOR", std::nullopt},
                 {L"CLICOLOR_FORCE", std::nullopt},
                 {L"VARNELO_UNSET", std::nullopt}};
        o.close_stdin = false;  // nothing typed yet: a pause would wait
        return o;
    }

    std::wstring dir_;
    std::string prompt_;
};

TEST_F(ReleaseWrapper, WaitsForAKeyAfterAFailedRunThenEndsWithItsStatus) {
    copy(build_file(L"package\\varnelo.exe"), dir_ + L"\\varnelo.exe");
    struct Case {
        const char* name;
        std::string config;
        std::wstring args;
        DWORD status;
        std::string error;  // how standard error begins
    };
    const Case cases[] = {
        {"config.yml does not parse", "autoclose: [\n", L"", 1, "Error: "},
        {"config.yml does not decode and cannot be set aside",
         "cimco_path: a\nfallback_program: b\noutput_path: c\nsupport_extensions: []\n"
         "autoclose: auto\n",
         L"-d", 1, "Error: invalid type: string \"auto\""},
        {"unknown flag", "", L"--bogus", 2, "error: unexpected argument '--bogus' found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean_config_dir();
        if (!c.config.empty()) write_file(CONFIG_FILE_W, c.config);
        // A folder in the backup's place: the undecodable file has to stay.
        CreateDirectoryW(CONFIG_DIR_W.c_str(), nullptr);
        CreateDirectoryW((CONFIG_FILE_W + L".bak").c_str(), nullptr);

        Spawned p(wrapper_run(c.args));
        ASSERT_TRUE(p.started());
        ASSERT_TRUE(p.wait_for_output(prompt_, PATIENCE_MS)) << "no pause after the failed run";
        EXPECT_FALSE(p.wait(500).has_value()) << "the pause did not wait for a key";
        p.write_stdin("x");
        ProcessResult r = p.finish(PATIENCE_MS);
        EXPECT_FALSE(r.timed_out) << "the key did not end the pause";
        EXPECT_EQ(r.exit_code, c.status);
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
        EXPECT_EQ(read_file(CONFIG_FILE_W), c.config);
    }
}

TEST_F(ReleaseWrapper, EndsWithoutAKeyAfterAGoodRun) {
    copy(build_file(L"package\\varnelo.exe"), dir_ + L"\\varnelo.exe");
    struct Case {
        const char* name;
        bool autoclose;
        std::string typed;  // what reaches the tool's own closing prompt
    };
    const Case cases[] = {
        {"autoclose: the run ends by itself", true, ""},
        {"closing prompt: one Enter ends it", false, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean_config_dir();
        write_file(CONFIG_FILE_W, "cimco_path: ''\nfallback_program: ''\noutput_path: '" +
                                      win::from_wide(dir_) +
                                      "\\missing'\n"
                                      "support_extensions: [nc]\nautoclose: " +
                                      (c.autoclose ? "true" : "false") + "\n");
        Spawned p(wrapper_run(L""));
        ASSERT_TRUE(p.started());
        if (!c.typed.empty()) p.write_stdin(c.typed);
        // Standard input stays open: a pause now would wait out the patience.
        ProcessResult r = p.finish(PATIENCE_MS);
        EXPECT_FALSE(r.timed_out) << "the wrapper waited after a good run:\n" << r.out;
        EXPECT_EQ(r.exit_code, 0u);
        EXPECT_EQ(r.out.find(prompt_), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("[WARN  varnelo] Директория не найдена.\n"), std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.ends_with("Данное окно можно закрыть."), !c.autoclose) << r.out;
    }
}

// The stand-in editor in varnelo.exe's place records what it was given.
TEST_F(ReleaseWrapper, HandsTheArgumentsOnUnchanged) {
    const std::wstring tool = dir_ + L"\\varnelo.exe";
    copy(build_file(L"standin_editor.exe"), tool);
    const std::wstring log = dir_ + L"\\standin.txt";
    struct Case {
        std::wstring typed;             // after the wrapper's name
        std::vector<std::string> args;  // what the tool must receive
    };
    const Case cases[] = {
        {L"", {}},
        {L"-d", {"-d"}},
        {L"-d --reset -c", {"-d", "--reset", "-c"}},
        {L"\"два слова\" деталь", {"два слова", "деталь"}},
        {L"\"C:\\NC OUT\\Станок 1\\деталь 1.nc\"", {"C:\\NC OUT\\Станок 1\\деталь 1.nc"}},
        {L"\"\" \"  \"", {"", "  "}},
        {L"\"a & b\" \"x | y\" \"(1)\" \"^\" \"<>\" \"!x!\"",
         {"a & b", "x | y", "(1)", "^", "<>", "!x!"}},
        // Percent signs that cmd.exe /c leaves as they are (no such variable):
        // Windows hands %* on without expanding it again. Wine's cmd.exe
        // expands it once more, so under Wine this row is skipped.
        {L"\"100%\" \"%VARNELO_UNSET%\" \"%~dp0\"", {"100%", "%VARNELO_UNSET%", "%~dp0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::from_wide(c.typed));
        if (running_under_wine() && c.typed.find(L'%') != std::wstring::npos) continue;
        DeleteFileW(log.c_str());
        ProcessOptions o = wrapper_run(c.typed);
        o.env.push_back({L"STANDIN_LOG", log});
        ProcessResult r = run_process(o, PATIENCE_MS);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0u);
        StandinRecord record = read_standin_log(read_file(log));
        ASSERT_TRUE(record.complete()) << "the tool beside the wrapper did not run";
        // Started by its full path, the one beside the wrapper.
        EXPECT_EQ(record.command_line.rfind("\"" + win::from_wide(tool) + "\"", 0), 0u)
            << record.command_line;
        std::vector<std::string> got(record.argv.begin() + 1, record.argv.end());
        EXPECT_EQ(got, c.args) << record.command_line;
    }
}

}  // namespace
}  // namespace varnelo::test
