// Whole runs of varnelo.exe: started with an exact command line, its standard
// streams on pipes, from a known state of the configuration folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/default_config_file.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/started_process.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

const std::string PROMPT = "\nДанное окно можно закрыть.";

// The debug record of a started program, as the log indents it.
const std::string CHILD_RECORD = debug_line(STARTED_PROCESS);

// The records of writing the default file, at debug level.
const std::string WRITING_DEFAULTS =
    "[DEBUG varnelo] file not exists\n"
    "[WARN  varnelo] Создание конфигурации по умолчанию.\n"
    "[DEBUG varnelo] create_dir_all -> Ok(\n        (),\n    )\n"
    "[DEBUG varnelo] created new config file:Ok(\n        (),\n    )\n";

std::string utf8(const std::wstring& w) { return win::from_wide(w); }

// How the stand-in editor records a value: backslashes doubled.
std::string as_recorded(const std::wstring& w) {
    std::string out;
    for (char c : utf8(w)) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

std::string config_text(const std::wstring& cimco, const std::wstring& output, bool autoclose,
                        const std::wstring& fallback = L"notepad") {
    return "cimco_path: " + yaml_quoted(cimco) + "\nfallback_program: " + yaml_quoted(fallback) +
           "\noutput_path: " + yaml_quoted(output) +
           "\nsupport_extensions: [nc, tap]\nautoclose: " + (autoclose ? "true" : "false") + "\n";
}

class Run : public ::testing::Test {
protected:
    void SetUp() override {
        clean_config_dir();
        work = fresh_temp_dir(L"run");
        nc_dir = work + L"\\NC OUT";
        standin_log = work + L"\\standin.txt";
    }
    void TearDown() override { clean_config_dir(); }

    ProcessResult run(const std::wstring& args, const std::wstring& cwd = L"",
                      const std::string& input = "") {
        ProcessOptions o;
        o.command_line = varnelo_command(args);
        o.current_dir = cwd;
        o.env = {{L"STANDIN_LOG", standin_log},
                 {L"NO_COLOR", std::nullopt},
                 {L"CLICOLOR_FORCE", std::nullopt}};
        o.stdin_data = input;
        return run_process(o);
    }

    // An output folder with an older and a newer NC program and a newer file
    // of another kind, which must not win.
    void make_nc_folder() {
        write_file(nc_dir + L"\\old.nc", "G0 X0\n");
        write_file(nc_dir + L"\\ДЕТАЛЬ 1.TAP", "G0 X1\n");
        write_file(nc_dir + L"\\notes.txt", "x\n");
        set_write_time(nc_dir + L"\\old.nc", 133000000000000000LL);
        set_write_time(nc_dir + L"\\ДЕТАЛЬ 1.TAP", 133000000100000000LL);
        set_write_time(nc_dir + L"\\notes.txt", 133000000200000000LL);
    }

    std::wstring work, nc_dir, standin_log;
};

TEST_F(Run, FirstRunWritesTheDefaultFile) {
    ProcessResult r = run(L"");
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out,
              "[WARN  varnelo] Создание конфигурации по умолчанию.\n"
              "[WARN  varnelo] Директория не найдена.\n" +
                  PROMPT);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(CONFIG_FILE_W), default_file_text(own_login()));
}

TEST_F(Run, FirstRunWithDebugShowsEveryStep) {
    ProcessResult r = run(L"--debug");
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, WRITING_DEFAULTS + "[WARN  varnelo] Директория не найдена.\n" + PROMPT);
    EXPECT_EQ(read_file(CONFIG_FILE_W), default_file_text(own_login()));
}

TEST_F(Run, OpensTheNewestProgramInTheEditor) {
    make_nc_folder();
    write_file(CONFIG_FILE_W, config_text(build_file(L"standin_editor.exe"), nc_dir, false));
    ProcessResult r = run(L"-d");
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out,
              "[INFO  varnelo] Последний файл УП: \"ДЕТАЛЬ 1.TAP\"\n"
              "[INFO  varnelo] Открытие УП в Cimco Edit\n" +
                  CHILD_RECORD + PROMPT);
    std::string seen = wait_for_file(standin_log).value_or("");
    EXPECT_NE(seen.find("argc=2\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("argv=" + as_recorded(nc_dir + L"\\ДЕТАЛЬ 1.TAP") + "\n"),
              std::string::npos)
        << seen;
}

TEST_F(Run, AutocloseEndsWithoutPromptOrRead) {
    make_nc_folder();
    write_file(CONFIG_FILE_W, config_text(build_file(L"standin_editor.exe"), nc_dir, true));
    ProcessOptions o;
    o.command_line = varnelo_command(L"");
    o.env = {{L"STANDIN_LOG", standin_log}};
    o.close_stdin = false;  // a read would block: the run must not read at all
    Spawned p(o);
    std::optional<DWORD> code = p.wait(20000);
    ASSERT_TRUE(code.has_value()) << "the run waited for input";
    EXPECT_EQ(*code, 0u);
    ProcessResult r = p.finish();
    EXPECT_EQ(r.out,
              "[INFO  varnelo] Последний файл УП: \"ДЕТАЛЬ 1.TAP\"\n"
              "[INFO  varnelo] Открытие УП в Cimco Edit\n");
}

TEST_F(Run, PromptWaitsForALine) {
    write_file(CONFIG_FILE_W, config_text(L"", work + L"\\missing", false));
    ProcessOptions o;
    o.command_line = varnelo_command(L"");
    o.close_stdin = false;
    Spawned p(o);
    EXPECT_FALSE(p.wait(1000).has_value()) << "the run ended without waiting";
    p.write_stdin("\r\n");
    std::optional<DWORD> code = p.wait(20000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
    ProcessResult r = p.finish();
    EXPECT_EQ(r.out, "[WARN  varnelo] Директория не найдена.\n" + PROMPT);
}

TEST_F(Run, SyntaxErrorEndsTheRunWithStatusOne) {
    const std::string broken = "cimco_path: [unclosed\n";
    write_file(CONFIG_FILE_W, broken);
    ProcessResult r = run(L"-d", CONFIG_DIR_W);
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "");  // the store logs nothing, and there is no prompt
    EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(" at line "), std::string::npos) << r.err;
    EXPECT_TRUE(r.err.ends_with(" in config.yml\n")) << r.err;
    EXPECT_EQ(read_file(CONFIG_FILE_W), broken);
}

TEST_F(Run, UndecodableFileIsKeptAsBackupAndDefaultsAreWritten) {
    const std::string users = config_text(L"C:\\x.exe", L"C:\\nowhere", false);
    const std::string broken = users.substr(0, users.find("autoclose:")) + "autoclose: auto\n";
    write_file(CONFIG_FILE_W, broken);
    ProcessResult r = run(L"--debug", CONFIG_DIR_W);
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out,
              "[WARN  varnelo] Ошибка при чтении файла конфигурации\n"
              "[DEBUG varnelo] invalid type: string \"auto\", expected a boolean for key "
              "`autoclose` in config.yml\n"
              "[DEBUG varnelo] moved the undecodable file to "
              "C:\\ProgramData\\brenwick\\Varnelo\\config.yml.bak\n" +
                  WRITING_DEFAULTS + "[WARN  varnelo] Директория не найдена.\n" + PROMPT);
    EXPECT_EQ(read_file(CONFIG_DIR_W + L"\\config.yml.bak"), broken);
    EXPECT_EQ(read_file(CONFIG_FILE_W), default_file_text(own_login()));
}

TEST_F(Run, UndecodableFileThatCannotBeMovedFailsTheLoad) {
    const std::string broken = "cimco_path: a\n";  // the other keys are missing
    write_file(CONFIG_FILE_W, broken);
    // Held open without delete sharing, the file can be neither deleted nor renamed.
    HANDLE held = CreateFileW(CONFIG_FILE_W.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProcessResult r = run(L"");
    CloseHandle(held);
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "[WARN  varnelo] Ошибка при чтении файла конфигурации\n");
    EXPECT_EQ(r.err, "Error: missing field `fallback_program`\n");
    EXPECT_EQ(read_file(CONFIG_FILE_W), broken);
    EXPECT_FALSE(path_exists(CONFIG_DIR_W + L"\\config.yml.bak"));
}

// Two runs started together on the user's undecodable file (two post-processor
// calls, a double double-click): the backup ends up holding the user's bytes,
// never the other run's defaults, and neither run fails.
TEST_F(Run, TwoRunsAtOnceKeepTheUsersFile) {
    // Large enough that reading it takes a while, under the size limit.
    std::string users = config_text(L"C:\\x.exe", L"C:\\nowhere", true);
    users = users.substr(0, users.find("autoclose:")) + "autoclose: auto\n";
    for (int i = 0; users.size() < 3'500'000; ++i) users += "# line " + std::to_string(i) + "\n";
    for (DWORD delay : {0u, 50u, 300u}) {
        SCOPED_TRACE("second run after " + std::to_string(delay) + " ms");
        clean_config_dir();
        write_file(CONFIG_FILE_W, users);
        ProcessOptions o;
        o.command_line = varnelo_command(L"");
        Spawned first(o);
        Sleep(delay);
        Spawned second(o);
        ProcessResult a = first.finish(60000), b = second.finish(60000);
        EXPECT_EQ(a.exit_code, 0u) << a.err;
        EXPECT_EQ(b.exit_code, 0u) << b.err;
        EXPECT_EQ(read_file(CONFIG_DIR_W + L"\\config.yml.bak"), users);
        EXPECT_EQ(read_file(CONFIG_FILE_W), default_file_text(own_login()));
    }
}

TEST_F(Run, AFileBeyondTheSizeLimitIsALoadErrorAndStaysUntouched) {
    // 4 GiB that take no room: the size is set, nothing is written.
    write_file(CONFIG_FILE_W, "");
    HANDLE h = CreateFileW(CONFIG_FILE_W.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 4LL << 30;
    ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h));
    CloseHandle(h);

    ProcessResult r = run(L"-d", CONFIG_DIR_W);
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: configuration file config.yml is larger than the limit of 4 MiB\n");
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(CONFIG_FILE_W.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_FALSE(path_exists(CONFIG_DIR_W + L"\\config.yml.bak"));
}

TEST_F(Run, AFolderNamedConfigYmlIsNeverMoved) {
    // config.yml.yaml is read because config.yml is a folder; it does not
    // decode, and since config.yml cannot be deleted, the load fails.
    const std::wstring yaml = CONFIG_FILE_W + L".yaml";
    const std::string broken = "cimco_path: a\n";
    write_file(CONFIG_FILE_W + L"\\inside.txt", "x");
    write_file(yaml, broken);
    ProcessResult r = run(L"", CONFIG_DIR_W);
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "[WARN  varnelo] Ошибка при чтении файла конфигурации\n");
    EXPECT_EQ(r.err, "Error: missing field `fallback_program`\n");
    EXPECT_EQ(read_file(CONFIG_FILE_W + L"\\inside.txt"), "x");
    EXPECT_EQ(read_file(yaml), broken);
    EXPECT_FALSE(path_exists(CONFIG_DIR_W + L"\\config.yml.bak"));
}

// An empty file (Notepad creates one when asked to open the missing path after
// -rc) has nothing to keep: it is deleted, and the older backup stays.
TEST_F(Run, AnEmptyFileLeavesTheOlderBackupAlone) {
    const std::wstring backup = CONFIG_DIR_W + L"\\config.yml.bak";
    write_file(backup, "cimco_path: C:\\older.exe\n");
    write_file(CONFIG_FILE_W, "");
    ProcessResult r = run(L"-d", CONFIG_DIR_W);
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out,
              "[WARN  varnelo] Ошибка при чтении файла конфигурации\n"
              "[DEBUG varnelo] missing field `cimco_path`\n" +
                  WRITING_DEFAULTS + "[WARN  varnelo] Директория не найдена.\n" + PROMPT);
    EXPECT_EQ(read_file(backup), "cimco_path: C:\\older.exe\n");
    EXPECT_EQ(read_file(CONFIG_FILE_W), default_file_text(own_login()));
}

TEST_F(Run, AReadOnlyBackupGetsItsFlagBackWhenTheMoveFails) {
    const std::wstring backup = CONFIG_DIR_W + L"\\config.yml.bak";
    const std::string broken = "cimco_path: a\n";
    write_file(backup, "older\n");
    write_file(CONFIG_FILE_W, broken);
    SetFileAttributesW(backup.c_str(), FILE_ATTRIBUTE_READONLY);
    // Held open by a program that lets nobody delete it, the backup cannot be replaced.
    HANDLE held = CreateFileW(backup.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProcessResult r = run(L"");
    CloseHandle(held);
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.err, "Error: missing field `fallback_program`\n");
    EXPECT_EQ(read_file(CONFIG_FILE_W), broken);
    EXPECT_EQ(read_file(backup), "older\n");
    DWORD attributes = GetFileAttributesW(backup.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY));
    SetFileAttributesW(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A backup that cannot be made keeps the user's file in place and ends the
// load with its error; the debug records say why the move failed.
TEST_F(Run, ABackupThatCannotBeMadeSaysWhy) {
    const std::wstring backup = CONFIG_DIR_W + L"\\config.yml.bak";
    const std::string broken = "cimco_path: a\n";
    const std::string record =
        "[DEBUG varnelo] could not move the undecodable file to "
        "C:\\ProgramData\\brenwick\\Varnelo\\config.yml.bak: Os {\n        code: ";
    struct Case {
        const char* name;
        std::function<HANDLE()> block;  // makes the backup irreplaceable; a handle to close after
    };
    const Case cases[] = {
        {"the backup is a folder",
         [&] {
             write_file(backup + L"\\inside.txt", "x");
             return INVALID_HANDLE_VALUE;
         }},
        {"another program holds the backup without delete sharing",
         [&] {
             write_file(backup, "older\n");
             return CreateFileW(backup.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean_config_dir();
        write_file(CONFIG_FILE_W, broken);
        HANDLE held = c.block();
        ProcessResult r = run(L"-d", CONFIG_DIR_W);
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_EQ(r.err, "Error: missing field `fallback_program`\n");
        const std::string before =
            "[WARN  varnelo] Ошибка при чтении файла конфигурации\n"
            "[DEBUG varnelo] missing field `fallback_program`\n" +
            record;
        EXPECT_EQ(r.out.substr(0, before.size()), before) << r.out;
        EXPECT_TRUE(r.out.ends_with(",\n    }\n")) << r.out;
        EXPECT_EQ(read_file(CONFIG_FILE_W), broken);
    }
}

// The tool never leaves its own text cut short under config.yml (it writes
// config.yml.new and renames it when whole), so a file that starts like the
// defaults is the user's: cut down by hand to "only nc", it does not decode
// and is kept as the backup, replacing the older one.
TEST_F(Run, AFileThatStartsLikeTheDefaultsIsTheUsersAndIsBackedUp) {
    const std::wstring backup = CONFIG_DIR_W + L"\\config.yml.bak";
    const std::string older = "cimco_path: C:\\older.exe\n";
    const std::string defaults = default_file_text(own_login());
    const std::string only_nc = defaults.substr(0, defaults.find("- eia\n"));
    write_file(backup, older);
    write_file(CONFIG_FILE_W, only_nc);
    ProcessResult r = run(L"-d", CONFIG_DIR_W);
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(r.out,
              "[WARN  varnelo] Ошибка при чтении файла конфигурации\n"
              "[DEBUG varnelo] missing field `autoclose`\n"
              "[DEBUG varnelo] moved the undecodable file to "
              "C:\\ProgramData\\brenwick\\Varnelo\\config.yml.bak\n" +
                  WRITING_DEFAULTS + "[WARN  varnelo] Директория не найдена.\n" + PROMPT);
    EXPECT_EQ(read_file(backup), only_nc);
    EXPECT_EQ(read_file(CONFIG_FILE_W), defaults);
    EXPECT_FALSE(path_exists(CONFIG_FILE_W + L".new"));

    // Cut inside a key, it does not parse: it stays for the user to mend.
    const std::string inside_a_key = defaults.substr(0, defaults.find("output_path") + 6);
    clean_config_dir();
    write_file(backup, older);
    write_file(CONFIG_FILE_W, inside_a_key);
    r = run(L"", CONFIG_DIR_W);
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.err, "Error: could not find expected ':' at line 4 column 1 in config.yml\n");
    EXPECT_EQ(read_file(CONFIG_FILE_W), inside_a_key);
    EXPECT_EQ(read_file(backup), older);
}

// What holds nothing (NUL bytes after a power cut, blank lines) is no user's
// file: it is deleted, and the older backup stays.
TEST_F(Run, AFileThatHoldsNothingIsDeletedAndTheBackupStays) {
    const std::wstring backup = CONFIG_DIR_W + L"\\config.yml.bak";
    const std::pair<const char*, std::string> cases[] = {
        {"NUL bytes", std::string(200, '\0')},
        {"blank lines and tabs", "\r\n\t \n"},
    };
    for (const auto& [name, left] : cases) {
        SCOPED_TRACE(name);
        clean_config_dir();
        write_file(backup, "cimco_path: C:\\older.exe\n");
        write_file(CONFIG_FILE_W, left);
        ProcessResult r = run(L"", CONFIG_DIR_W);
        EXPECT_EQ(r.exit_code, 0u) << r.err;
        EXPECT_EQ(r.out,
                  "[WARN  varnelo] Ошибка при чтении файла конфигурации\n"
                  "[WARN  varnelo] Создание конфигурации по умолчанию.\n"
                  "[WARN  varnelo] Директория не найдена.\n" +
                      PROMPT);
        EXPECT_EQ(read_file(backup), "cimco_path: C:\\older.exe\n");
        EXPECT_EQ(read_file(CONFIG_FILE_W), default_file_text(own_login()));
    }
}

// A run killed while it wrote the defaults left config.yml.new behind; the
// next run deletes it (read-only too) before it writes, and only that name.
TEST_F(Run, ALeftoverNewFileIsDeletedBeforeTheDefaultsAreWritten) {
    const std::wstring leftover = CONFIG_FILE_W + L".new";
    const std::wstring beside = CONFIG_FILE_W + L".new.old";
    const std::string defaults = default_file_text(own_login());
    for (DWORD attributes : {DWORD(FILE_ATTRIBUTE_NORMAL), DWORD(FILE_ATTRIBUTE_READONLY)}) {
        SCOPED_TRACE(attributes);
        clean_config_dir();
        write_file(leftover, defaults.substr(0, 150));
        write_file(beside, "mine\n");
        SetFileAttributesW(leftover.c_str(), attributes);
        ProcessResult r = run(L"-d");
        EXPECT_EQ(r.exit_code, 0u) << r.err;
        EXPECT_EQ(r.out, WRITING_DEFAULTS + "[WARN  varnelo] Директория не найдена.\n" + PROMPT);
        EXPECT_EQ(read_file(CONFIG_FILE_W), defaults);
        EXPECT_FALSE(path_exists(leftover));
        EXPECT_EQ(read_file(beside), "mine\n");
    }
}

// The names in the configuration folder, in the order the system lists them.
std::vector<std::wstring> names_in_config_dir() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((CONFIG_DIR_W + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

// Something at config.yml.new that cannot be removed (any user may make a
// folder there) does not stop the defaults: they go under a name of the
// run's own, which is renamed to config.yml; the leftover stays as it is,
// and the debug records name it and the system's reason.
TEST_F(Run, AStuckLeftoverNewFileDoesNotStopTheDefaults) {
    const std::wstring leftover = CONFIG_FILE_W + L".new";
    const std::string defaults = default_file_text(own_login());
    auto make_folder = [&] {
        write_file(leftover + L"\\inside.txt", "x\n");
        DeleteFileW((leftover + L"\\inside.txt").c_str());
    };
    struct Row {
        const char* what;
        std::function<HANDLE()> make;  // a handle it holds while the run goes, or none
        std::string code;              // in the record of the failed deletion
    };
    const Row rows[] = {
        {"a folder",
         [&] {
             make_folder();
             return INVALID_HANDLE_VALUE;
         },
         "code: 5,"},
        {"a folder with a file in it",
         [&] {
             write_file(leftover + L"\\inside.txt", "x\n");
             return INVALID_HANDLE_VALUE;
         },
         "code: 5,"},
        {"a file held open without delete sharing",
         [&] {
             write_file(leftover, "held\n");
             return CreateFileW(leftover.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         },
         "code: 32,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clean_config_dir();
        HANDLE held = row.make();
        ProcessResult r = run(L"-d");
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(r.exit_code, 0u) << r.err;
        EXPECT_EQ(read_file(CONFIG_FILE_W), defaults);
        const std::string stays = "[DEBUG varnelo] could not delete the leftover " +
                                  utf8(leftover) + ": Os {\n        " + row.code;
        EXPECT_NE(r.out.find(stays), std::string::npos) << r.out;
        const std::string own = "[DEBUG varnelo] writing the defaults as " + utf8(leftover) + ".";
        const std::size_t at = r.out.find(own);
        ASSERT_NE(at, std::string::npos) << r.out;
        // Sixteen hexadecimal digits, then the end of the record.
        const std::string tag = r.out.substr(at + own.size(), 16);
        EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos) << tag;
        EXPECT_EQ(r.out.substr(at + own.size() + 16, 9), " instead\n") << r.out;
        // Nothing else is left: the leftover as it was, and config.yml.
        std::vector<std::wstring> names = names_in_config_dir();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"config.yml", L"config.yml.new"}));
        EXPECT_TRUE(path_exists(leftover));
    }
    // Two such runs do not meet on one name of their own.
    clean_config_dir();
    make_folder();
    std::vector<std::string> tags;
    for (int i = 0; i < 2; ++i) {
        ProcessResult r = run(L"-d");
        DeleteFileW(CONFIG_FILE_W.c_str());
        const std::string own = "writing the defaults as " + utf8(leftover) + ".";
        const std::size_t at = r.out.find(own);
        ASSERT_NE(at, std::string::npos) << r.out;
        tags.push_back(r.out.substr(at + own.size(), 16));
    }
    EXPECT_NE(tags[0], tags[1]);
}

TEST_F(Run, ResetDeletesTheFileAfterLoadingIt) {
    make_nc_folder();
    write_file(CONFIG_FILE_W, config_text(build_file(L"standin_editor.exe"), nc_dir, false));
    ProcessResult r = run(L"-r -d");
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out,
              "[DEBUG varnelo] Сброс конфигурации.\n"
              "[INFO  varnelo] Cброс конфигурации.\n"
              "[INFO  varnelo] Последний файл УП: \"ДЕТАЛЬ 1.TAP\"\n"
              "[INFO  varnelo] Открытие УП в Cimco Edit\n" +
                  CHILD_RECORD + PROMPT);
    EXPECT_FALSE(path_exists(CONFIG_FILE_W));
    EXPECT_NE(wait_for_file(standin_log).value_or("").find("argc=2\n"), std::string::npos);

    ProcessResult next = run(L"");  // the next run writes the defaults again
    EXPECT_EQ(next.exit_code, 0u);
    EXPECT_EQ(read_file(CONFIG_FILE_W), default_file_text(own_login()));
}

TEST_F(Run, ResetOnABrokenFileStillEndsWithItsError) {
    write_file(CONFIG_FILE_W, "a: [\n");
    ProcessResult r = run(L"--reset");
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "[INFO  varnelo] Cброс конфигурации.\n");
    EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << r.err;
    EXPECT_FALSE(path_exists(CONFIG_FILE_W));
}

TEST_F(Run, ResetOfAFileThatCannotBeDeletedWarns) {
    // A file held open without delete sharing cannot be deleted.
    write_file(CONFIG_FILE_W, config_text(L"", work + L"\\missing", true));
    HANDLE held = CreateFileW(CONFIG_FILE_W.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProcessResult r = run(L"-rd");
    CloseHandle(held);
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out.rfind("[DEBUG varnelo] Сброс конфигурации.\n"
                          "[WARN  varnelo] Не удалось сбросить конфигурацию.\n"
                          "[DEBUG varnelo] ",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find(" (os error 32)\n"), std::string::npos) << r.out;
}

// A copy of varnelo.exe with a stand-in notepad.exe beside it: the bare name
// "notepad" is looked up in the tool's own folder first.
class RunWithNotepad : public Run {
protected:
    void SetUp() override {
        Run::SetUp();
        bin = work + L"\\bin";
        CreateDirectoryW(bin.c_str(), nullptr);
        CopyFileW(build_file(L"varnelo.exe").c_str(), (bin + L"\\varnelo.exe").c_str(), FALSE);
        CopyFileW(build_file(L"standin_editor.exe").c_str(), (bin + L"\\notepad.exe").c_str(),
                  FALSE);
    }
    ProcessResult run_copy(const std::wstring& args) {
        ProcessOptions o;
        o.command_line = L"\"" + bin + L"\\varnelo.exe\" " + args;
        o.env = {{L"STANDIN_LOG", standin_log}};
        return run_process(o);
    }
    std::wstring bin;
};

TEST_F(RunWithNotepad, ResetAndConfigDeleteFirstThenOpenTheMissingPath) {
    write_file(CONFIG_FILE_W, config_text(L"", work + L"\\missing", true));
    ProcessResult r = run_copy(L"--config --reset");
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out,
              "[INFO  varnelo] Cброс конфигурации.\n"
              "[WARN  varnelo] Директория не найдена.\n");
    EXPECT_FALSE(path_exists(CONFIG_FILE_W));
    std::string seen = wait_for_file(standin_log).value_or("");
    EXPECT_NE(seen.find("argv=C:\\\\ProgramData\\\\brenwick\\\\Varnelo\\\\config.yml\n"),
              std::string::npos)
        << seen;
}

TEST_F(RunWithNotepad, ConfigOpensNotepadEvenWhenTheLoadFails) {
    write_file(CONFIG_FILE_W, "a: [\n");
    ProcessResult r = run_copy(L"-c -d");
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "[DEBUG varnelo] Открытие файла конфигурации.\n" + CHILD_RECORD);
    EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << r.err;
    EXPECT_NE(wait_for_file(standin_log).value_or("").find("argc=2\n"), std::string::npos);
}

TEST_F(Run, FileNameInMessagesFollowsTheCurrentFolder) {
    struct Case {
        std::wstring cwd;
        std::string name;
    };
    std::vector<Case> cases = {
        {CONFIG_DIR_W, "config.yml"},
        {L"C:\\users", "..\\ProgramData\\brenwick\\Varnelo\\config.yml"},
    };
    const std::optional<std::wstring> elsewhere = folder_on_another_drive();
    if (elsewhere) cases.push_back({*elsewhere, "C:\\ProgramData\\brenwick\\Varnelo\\config.yml"});
    for (const Case& c : cases) {
        write_file(CONFIG_FILE_W, "a: [\n");
        ProcessResult r = run(L"", c.cwd);
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_TRUE(r.err.ends_with(" in " + c.name + "\n")) << r.err;
    }
    if (!elsewhere)
        GTEST_SKIP() << "no drive but C:, so the full name from another drive went unchecked";
}

}  // namespace
}  // namespace varnelo::test
