// Whether a configuration file or folder can be changed by anyone but the
// user who runs the tool and the system's own accounts: owner x allow
// entries, and the first principal that breaks the rule.
#include "config/trust.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varnelo {
namespace {

const std::string ME = "S-1-5-21-1-1-1-1001";
const std::string OTHER = "S-1-5-21-1-1-1-1002";
const std::string USERS = "S-1-5-32-545";
const std::string EVERYONE(EVERYONE_SID);
const std::string CREATOR_OWNER = "S-1-3-0";
const std::string SYSTEM(SYSTEM_SID);
const std::string ADMINS(ADMINISTRATORS_SID);
const std::string INSTALLER(TRUSTED_INSTALLER_SID);

// Rights as icacls and Wine show them.
constexpr std::uint32_t FULL = 0x1f01ff;
constexpr std::uint32_t READ_EXECUTE = 0x1200a9;  // also what Wine gives Everyone
constexpr std::uint32_t WINE_OTHERS_WRITE = 0x1301ff;
constexpr std::uint32_t ADD_FILE = 0x2, ADD_FOLDER = 0x4;  // WRITE_DATA, APPEND_DATA on a file
constexpr std::uint8_t OI = 0x1, CI = 0x2, IO = 0x8;

AccessEntry allow(const std::string& sid, std::uint32_t mask, std::uint8_t flags = 0) {
    return {ACE_ALLOWED, flags, mask, sid};
}

// The usual entries of a file or folder of the running user's own.
std::vector<AccessEntry> usual() {
    return {allow(SYSTEM, FULL), allow(ME, FULL), allow(EVERYONE, READ_EXECUTE)};
}

struct Row {
    const char* name;
    ObjectSecurity security;
    ObjectKind kind;
    std::optional<std::string> breaker;  // nothing: trusted
};

void check(const Row rows[], std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(first_untrusted(rows[i].security, rows[i].kind, ME), rows[i].breaker);
    }
}

TEST(ConfigTrust, TheOwnerMustBeTheUserOrTheSystemsOwn) {
    const auto F = ObjectKind::File;
    const auto D = ObjectKind::Folder;
    const Row rows[] = {
        {"you", {ME, true, usual()}, F, {}},
        {"SYSTEM", {SYSTEM, true, usual()}, F, {}},
        {"Administrators", {ADMINS, true, usual()}, D, {}},
        {"TrustedInstaller", {INSTALLER, true, usual()}, D, {}},
        {"another user", {OTHER, true, usual()}, F, OTHER},
        {"another user's folder", {OTHER, true, usual()}, D, OTHER},
        {"Users", {USERS, true, usual()}, D, USERS},
        {"Everyone", {EVERYONE, true, {}}, F, EVERYONE},
        // Owner first: another user's file that Users may write names the owner.
        {"the owner before the entries", {OTHER, true, {allow(USERS, FULL)}}, F, OTHER},
    };
    check(rows, std::size(rows));
}

TEST(ConfigTrust, NoOneElseMayChangeOrTakeOverTheObject) {
    const auto F = ObjectKind::File;
    const auto D = ObjectKind::Folder;
    auto with = [](std::vector<AccessEntry> more) {
        std::vector<AccessEntry> entries = usual();
        entries.insert(entries.end(), more.begin(), more.end());
        return ObjectSecurity{ME, true, entries};
    };
    const Row rows[] = {
        {"the usual entries of a file", with({}), F, {}},
        {"the usual entries of a folder", with({}), D, {}},
        {"the system's own may do anything",
         with({allow(ADMINS, FULL, OI | CI), allow(INSTALLER, 0x10000000)}),
         F,
         {}},
        // ProgramData lets every user create files and folders: a file made
        // so is its maker's and fails the owner rule instead.
        {"Users may add files and folders to a folder",
         with({allow(USERS, ADD_FILE | ADD_FOLDER | 0x110, CI)}),
         D,
         {}},
        {"the same rights on a file write it", with({allow(USERS, ADD_FILE)}), F, USERS},
        {"appending to a file", with({allow(USERS, ADD_FOLDER)}), F, USERS},
        {"another user may delete a folder's entries", with({allow(OTHER, 0x40)}), D, OTHER},
        {"that right means nothing on a file", with({allow(OTHER, 0x40)}), F, {}},
        {"an inherit-only CREATOR OWNER entry",
         with({allow(CREATOR_OWNER, 0x10000000, OI | CI | IO)}),
         D,
         {}},
        {"inherit-only alone", with({allow(OTHER, FULL, IO)}), F, {}},
        {"an inherited entry that applies here", with({allow(CREATOR_OWNER, FULL, OI | CI | 0x10)}),
         D, CREATOR_OWNER},
        {"a deny entry takes away only",
         with({{ACE_DENIED, 0, FULL, EVERYONE},
               {0x6, 0, FULL, USERS},
               {0xA, 0, FULL, USERS},
               {0xC, 0, FULL, USERS}}),
         F,
         {}},
        {"an audit entry grants nothing", with({{0x2, 0, FULL, USERS}}), F, {}},
        {"GENERIC_ALL on a folder", with({allow(USERS, 0x10000000)}), D, USERS},
        {"GENERIC_ALL on a file", with({allow(OTHER, 0x10000000)}), F, OTHER},
        {"GENERIC_WRITE on a file", with({allow(OTHER, 0x40000000)}), F, OTHER},
        {"GENERIC_WRITE on a folder adds entries only", with({allow(OTHER, 0x40000000)}), D, {}},
        {"WRITE_DAC alone on a file", with({allow(OTHER, 0x40000)}), F, OTHER},
        {"WRITE_DAC alone on a folder", with({allow(OTHER, 0x40000)}), D, OTHER},
        {"WRITE_OWNER alone", with({allow(OTHER, 0x80000)}), D, OTHER},
        {"others may write, as Wine shows chmod o+w",
         {ME, true, {allow(EVERYONE, WINE_OTHERS_WRITE)}},
         F,
         EVERYONE},
        {"a folder others may write",
         {ME, true, {allow(EVERYONE, WINE_OTHERS_WRITE)}},
         D,
         EVERYONE},
        {"a conditional entry grants", with({{ACE_ALLOWED_CALLBACK, 0, ADD_FILE, OTHER}}), F,
         OTHER},
        {"an object entry grants", with({{ACE_ALLOWED_OBJECT, 0, 0x40, OTHER}}), D, OTHER},
        {"a conditional object entry grants",
         with({{ACE_ALLOWED_CALLBACK_OBJECT, 0, 0x40000, OTHER}}), F, OTHER},
        {"the first in order is named", with({allow(USERS, ADD_FILE), allow(EVERYONE, FULL)}), F,
         USERS},
        // A NULL access list lets everyone in.
        {"no access list on a file", {ME, false, {}}, F, EVERYONE},
        {"no access list on a folder", {ADMINS, false, {}}, D, EVERYONE},
    };
    check(rows, std::size(rows));
}

TEST(ConfigTrust, AUserWhoseSidIsUnknownMatchesNoOne) {
    const ObjectSecurity ownerless{"", true, {}};
    EXPECT_EQ(first_untrusted(ownerless, ObjectKind::File, ""), std::string());
    const ObjectSecurity written{ADMINS, true, {allow("", FULL)}};
    EXPECT_EQ(first_untrusted(written, ObjectKind::File, ""), std::string());
    EXPECT_EQ(first_untrusted({ME, true, {}}, ObjectKind::File, ""), ME);
}

}  // namespace
}  // namespace varnelo
