// Whole runs on a PC that several users share: a config.yml or folder whose
// access list lets everyone change it, or a config.yml with another name, is
// refused before anything is started.
// The access list is set through the system, so this runs on Windows as it
// does under Wine (which turns it into the Unix mode it reports back).
#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "support/files.hpp"
#include "support/process.hpp"
#include "win/security_info.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

// Gives everyone full control of the object itself; what it inherits stays,
// and nothing is handed down to what lies in a folder.
bool let_everyone_change(const std::wstring& path) {
    std::string me = win::process_user_sid().value_or("");
    if (me.empty()) return false;
    std::wstring sddl = L"D:(A;;FA;;;WD)(A;;FA;;;SY)(A;;FA;;;" + win::to_wide(me) + L")";
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd,
                                                              nullptr))
        return false;
    PACL dacl = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    DWORD status =
        SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl, nullptr);
    LocalFree(sd);
    return status == ERROR_SUCCESS;
}

class SharedPc : public ::testing::Test {
protected:
    void SetUp() override {
        clean_config_dir();
        work = fresh_temp_dir(L"shared-pc");
        write_file(work + L"\\NC\\part.nc", "G0 X0\n");
        standin_log = work + L"\\standin.txt";
        config = "cimco_path: " + yaml_quoted(build_file(L"standin_editor.exe")) +
                 "\nfallback_program: " + yaml_quoted(build_file(L"standin_editor.exe")) +
                 "\noutput_path: " + yaml_quoted(work + L"\\NC") +
                 "\nsupport_extensions: [nc]\nautoclose: true\n";
        write_file(CONFIG_FILE_W, config);
    }
    void TearDown() override { clean_config_dir(); }

    // A run, and every program it started, to their ends: the tool never
    // waits for the editor, but what the editor writes is there afterwards,
    // and what it did not write never comes.
    ProcessResult run() {
        ProcessOptions o;
        o.command_line = varnelo_command(L"");
        o.env = {{L"STANDIN_LOG", standin_log}};
        ChildrenEnded ended;
        ProcessResult r = run_process(o);
        EXPECT_TRUE(ended.wait()) << "a program the run started still runs";
        return r;
    }
    bool editor_started() { return path_exists(standin_log); }

    std::wstring work, standin_log;
    std::string config;
};

TEST_F(SharedPc, TheUsersOwnConfigurationStartsTheEditor) {
    ProcessResult r = run();
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_TRUE(editor_started());
}

TEST_F(SharedPc, AFileOrFolderEveryoneMayChangeStartsNothing) {
    const std::string tail =
        " can be changed by Everyone, who is neither you nor an administrator\n";
    struct Case {
        const char* name;
        std::wstring opened;  // what everyone may change
        std::string err;
    };
    const Case cases[] = {
        {"config.yml", CONFIG_FILE_W,
         "Error: configuration file \"C:\\ProgramData\\brenwick\\Varnelo\\config.yml\"" + tail},
        {"its folder", CONFIG_DIR_W,
         "Error: configuration folder \"C:\\ProgramData\\brenwick\\Varnelo\"" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean_config_dir();
        write_file(CONFIG_FILE_W, config);
        DeleteFileW(standin_log.c_str());
        ASSERT_TRUE(let_everyone_change(c.opened));
        ProcessResult r = run();
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(editor_started());
        EXPECT_EQ(read_file(CONFIG_FILE_W), config);
    }
}

// A hard link has no descriptor of its own: config.yml made as another name
// of a file that is the user's own passes every owner and access check, so
// the count of names refuses it.
TEST_F(SharedPc, AConfigurationFileWithTwoNamesStartsNothing) {
    clean_config_dir();
    const std::wstring own = CONFIG_DIR_W + L"\\mine.yml";
    write_file(own, config);
    ASSERT_TRUE(CreateHardLinkW(CONFIG_FILE_W.c_str(), own.c_str(), nullptr)) << GetLastError();
    ProcessResult r = run();
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.err,
              "Error: configuration file \"C:\\ProgramData\\brenwick\\Varnelo\\config.yml\" has 2 "
              "names (hard links); another user may have made this one\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(editor_started());
    EXPECT_EQ(read_file(CONFIG_FILE_W), config);
    EXPECT_EQ(read_file(own), config);
}

}  // namespace
}  // namespace varnelo::test
