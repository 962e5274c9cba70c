// Reading the configuration file refuses it on the descriptors Windows
// really writes: the file judged by the file's rule and its folders by the
// folder's, and a file that has more than one name (a hard link).
#include "config/read_config_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "support/accounts.hpp"
#include "support/fake_config_files.hpp"

namespace varnelo {
namespace {

using test::ADMINS;
using test::allow;
using test::CI;
using test::CREATOR_OWNER;
using test::FakeFolder;
using test::FULL;
using test::INHERITED;
using test::IO;
using test::ME;
using test::OI;
using test::READ_EXECUTE;
using test::SYSTEM;
using test::USERS;

const std::string FILE_PATH(CONFIG_PATH);
const std::string FOLDER(CONFIG_FOLDER);

// A folder below C:\ProgramData that the running user made: what it inherits,
// Users' right to add files and folders among it.
ObjectSecurity users_folder() {
    return {ME,
            true,
            {allow(SYSTEM, FULL, OI | CI | INHERITED), allow(ADMINS, FULL, OI | CI | INHERITED),
             allow(ME, FULL, INHERITED), allow(CREATOR_OWNER, FULL, OI | CI | IO | INHERITED),
             allow(USERS, READ_EXECUTE, OI | CI | INHERITED), allow(USERS, 0x116, CI | INHERITED)}};
}

// config.yml made there by the running user.
ObjectSecurity users_file(std::vector<AccessEntry> more = {}) {
    ObjectSecurity file{ME,
                        true,
                        {allow(SYSTEM, FULL, INHERITED), allow(ADMINS, FULL, INHERITED),
                         allow(ME, FULL, INHERITED), allow(USERS, READ_EXECUTE, INHERITED)}};
    file.entries.insert(file.entries.end(), more.begin(), more.end());
    return file;
}

ObjectSecurity with_names(ObjectSecurity security, std::uint32_t names) {
    security.names = names;
    return security;
}

// The load's message, or "" when the file is read.
std::string outcome(const std::vector<ObjectSecurity>& file) {
    FakeFolder disk;
    disk.put(FILE_PATH, "autoclose: true\n");
    disk.files[FILE_PATH].security = file;
    disk.folder_security_of[FOLDER] = {users_folder()};
    disk.folder_security_of[std::string(VENDOR_FOLDER)] = {users_folder()};
    std::expected<FoundConfigFile, ConfigReadFailure> found = read_config_file(disk);
    if (found) return "";
    return read_failure_message(found.error()).message;
}

TEST(ConfigReadConfigFile, TheFileAndItsFoldersAreJudgedByTheirOwnRules) {
    const std::string by_users = "configuration file \"" + FILE_PATH + "\" can be changed by " +
                                 USERS + ", who is neither you nor an administrator";
    struct Row {
        const char* name;
        std::vector<ObjectSecurity> file;
        std::string error;
    };
    const Row rows[] = {
        // The Users entry of the folders is 0x116 (add files and folders,
        // write attributes), which the file's rule refuses.
        {"the user's own, below C:\\ProgramData", {users_file()}, ""},
        {"icacls /grant Users:M", {users_file({allow(USERS, 0x1301bf, 0)})}, by_users},
        {"icacls /grant Users:W", {users_file({allow(USERS, 0x100116, 0)})}, by_users},
        {"a link to a file Users may change",
         {users_file(), users_file({allow(USERS, 0x1301bf, 0)})},
         by_users},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcome(row.file), row.error);
    }
}

// A hard link has no descriptor of its own: whoever made the name, the
// descriptor is the file's, which may be the user's own.
TEST(ConfigReadConfigFile, AFileWithMoreThanOneNameIsRefused) {
    const std::string names = "configuration file \"" + FILE_PATH +
                              "\" has 2 names (hard links); "
                              "another user may have made this one";
    struct Row {
        const char* name;
        std::vector<ObjectSecurity> file;
        std::string error;
    };
    const Row rows[] = {
        {"one name", {with_names(users_file(), 1)}, ""},
        {"two names", {with_names(users_file(), 2)}, names},
        {"many names",
         {with_names(users_file(), 1024)},
         "configuration file \"" + FILE_PATH +
             "\" has 1024 names (hard links); "
             "another user may have made this one"},
        {"a link to a file with two names", {users_file(), with_names(users_file(), 2)}, names},
        {"a link with two names", {with_names(users_file(), 2), users_file()}, names},
        // Another user's file is named by its owner first.
        {"another user's file with two names",
         {with_names({test::ALICE, true, {}}, 2)},
         "configuration file \"" + FILE_PATH +
             "\" can be changed by PC\\alice, who is neither you nor an administrator"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcome(row.file), row.error);
    }
}

// A folder's count of names is never a reason: a folder has one on Windows,
// and Wine counts its subfolders' links as Linux does.
TEST(ConfigReadConfigFile, AFoldersCountOfNamesIsNoReason) {
    FakeFolder disk;
    disk.put(FILE_PATH, "autoclose: true\n");
    disk.folder_security_of[FOLDER] = {with_names(users_folder(), 3)};
    EXPECT_FALSE(untrusted_folders(disk, true).has_value());
    EXPECT_TRUE(read_config_file(disk).has_value());
}

}  // namespace
}  // namespace varnelo
