// Reading the configuration file from its real folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "config/read_config_file.hpp"
#include "config/store_win.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "win/os_error.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

const std::wstring YAML_W = CONFIG_FILE_W + L".yaml";
const std::wstring YML_W = CONFIG_FILE_W + L".yml";
const std::string CONFIG_FILE(CONFIG_PATH);

class ConfigRead : public ::testing::Test {
protected:
    void SetUp() override {
        clean_config_dir();
        wchar_t dir[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, dir);
        saved_dir_ = dir;
    }
    void TearDown() override {
        SetCurrentDirectoryW(saved_dir_.c_str());
        clean_config_dir();
    }
    static void make_folder(const std::wstring& path) { std::filesystem::create_directories(path); }

private:
    std::wstring saved_dir_;
};

// A file whose text names itself, so the test sees which one was read.
std::string naming(const char* which) { return std::string("read: ") + which + "\n"; }

TEST_F(ConfigRead, FindsTheFileUnderItsThreeNames) {
    struct Case {
        const char* name;
        std::vector<std::wstring> files;
        std::vector<std::wstring> folders;
        const char* read;  // nullptr: not found
    };
    const Case cases[] = {
        {"config.yml alone", {CONFIG_FILE_W}, {}, "config.yml"},
        {"config.yml first", {CONFIG_FILE_W, YAML_W, YML_W}, {}, "config.yml"},
        {"config.yml.yaml alone", {YAML_W}, {}, "config.yml.yaml"},
        {"config.yml.yaml before .yml", {YAML_W, YML_W}, {}, "config.yml.yaml"},
        {"config.yml.yml alone", {YML_W}, {}, "config.yml.yml"},
        {"a folder named config.yml does not count", {YML_W}, {CONFIG_FILE_W}, "config.yml.yml"},
        {"only folders", {}, {CONFIG_FILE_W, YAML_W, YML_W}, nullptr},
        {"no file", {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        clean_config_dir();
        make_folder(CONFIG_DIR_W);
        for (const std::wstring& folder : c.folders) make_folder(folder);
        for (const std::wstring& file : c.files) {
            std::wstring leaf = file.substr(file.rfind(L'\\') + 1);
            write_file(file, naming(win::from_wide(leaf).c_str()));
        }
        auto found = read_config_file(windows_config_files());
        if (c.read) {
            ASSERT_TRUE(found.has_value())
                << c.name << ": " << read_failure_message(found.error()).message;
            ASSERT_TRUE(found->tree.has_value()) << c.name << ": " << found->tree.error().message;
            const ConfigValue* read = found->tree->find("read");
            ASSERT_NE(read, nullptr) << c.name;
            EXPECT_EQ(*read->as_text(), c.read) << c.name;
        } else {
            ASSERT_FALSE(found.has_value()) << c.name;
            EXPECT_EQ(
                read_failure_message(found.error()).message,
                "configuration file \"C:\\ProgramData\\brenwick\\Varnelo\\config.yml\" not found")
                << c.name;
        }
    }
}

TEST_F(ConfigRead, ContentErrors) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"Windows-1251 letters", "output_path: Z:\\\xC8\xE2\xE0\xED\xEE\xE2\n",
         "stream did not contain valid UTF-8"},
        {"two documents", "a: 1\n---\nb: 2\n", "Got 2 YAML documents, expected 1 in config.yml"},
        {"a syntax error", "a: 1\n b: 2\n",
         "mapping values are not allowed in this context at line 2 column 3 in config.yml"},
    };
    // Read from the configuration's own folder, wherever the tests were started.
    make_folder(CONFIG_DIR_W);
    ASSERT_TRUE(SetCurrentDirectoryW(CONFIG_DIR_W.c_str()));
    for (const Case& c : cases) {
        write_file(CONFIG_FILE_W, c.bytes);
        auto found = read_config_file(windows_config_files());
        ASSERT_TRUE(found.has_value()) << c.name;
        ASSERT_FALSE(found->tree.has_value()) << c.name;
        EXPECT_EQ(found->tree.error().message, c.message) << c.name;
    }
}

TEST_F(ConfigRead, AFileTheSystemRefusesToShare) {
    write_file(CONFIG_FILE_W, "a: 1\n");
    HANDLE held = CreateFileW(CONFIG_FILE_W.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto refused = read_config_file(windows_config_files());
    CloseHandle(held);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(read_failure_message(refused.error()).message,
              win::system_message(32) + " (os error 32)");
    EXPECT_FALSE(win::system_message(32).starts_with("OS Error"));  // a real system text
    // Readable again once released.
    auto again = read_config_file(windows_config_files());
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->tree.has_value());
}

TEST_F(ConfigRead, FileNameInMessagesFollowsTheCurrentFolder) {
    struct Case {
        std::wstring file;
        std::wstring cwd;
        std::string name;
    };
    std::vector<Case> cases = {
        {CONFIG_FILE_W, CONFIG_DIR_W, "config.yml"},
        {CONFIG_FILE_W, CONFIG_DIR_W + L"\\", "config.yml"},
        {CONFIG_FILE_W, L"C:\\Users", "..\\ProgramData\\brenwick\\Varnelo\\config.yml"},
        {CONFIG_FILE_W, L"c:\\programdata", "brenwick\\Varnelo\\config.yml"},
        {CONFIG_FILE_W, L"C:\\", "ProgramData\\brenwick\\Varnelo\\config.yml"},
        {YAML_W, CONFIG_DIR_W, "config.yml.yaml"},
        {YML_W, L"C:\\Users", "..\\ProgramData\\brenwick\\Varnelo\\config.yml.yml"},
    };
    // From another drive there is no relative name: the full path.
    const std::optional<std::wstring> elsewhere = folder_on_another_drive();
    if (elsewhere) cases.push_back({CONFIG_FILE_W, *elsewhere, CONFIG_FILE});
    for (const Case& c : cases) {
        clean_config_dir();
        write_file(c.file, "autoclose: auto\n---\n");
        ASSERT_TRUE(SetCurrentDirectoryW(c.cwd.c_str())) << c.name;
        auto found = read_config_file(windows_config_files());
        ASSERT_TRUE(found.has_value()) << c.name;
        ASSERT_FALSE(found->tree.has_value()) << c.name;
        EXPECT_EQ(found->tree.error().message, "Got 2 YAML documents, expected 1 in " + c.name);
    }
    if (!elsewhere)
        GTEST_SKIP() << "no drive but C:, so the full name from another drive went unchecked";
}

TEST_F(ConfigRead, DecodeErrorsNameTheFileToo) {
    write_file(CONFIG_FILE_W, "fallback_program:\n");
    ASSERT_TRUE(SetCurrentDirectoryW(CONFIG_DIR_W.c_str()));
    auto found = read_config_file(windows_config_files());
    ASSERT_TRUE(found.has_value());
    ASSERT_TRUE(found->tree.has_value());
    ASSERT_NE(found->tree->find("fallback_program"), nullptr);
    EXPECT_EQ(found->tree->find("fallback_program")->file_name(), "config.yml");
}

}  // namespace
}  // namespace varnelo::test
