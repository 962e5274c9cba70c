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

// The SIDs as Windows prints them, never through the names under test.
const std::string ME = "S-1-5-21-1-1-1-1001";
const std::string OTHER = "S-1-5-21-1-1-1-1002";
const std::string USERS = "S-1-5-32-545";
const std::string EVERYONE = "S-1-1-0";
const std::string CREATOR_OWNER = "S-1-3-0";
const std::string OWNER_RIGHTS = "S-1-3-4";
const std::string SYSTEM = "S-1-5-18";
const std::string ADMINS = "S-1-5-32-544";
const std::string INSTALLER = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
// A service of the same form as TrustedInstaller's, which is none of the system's own.
const std::string SERVICE = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478465";

// Rights as icacls and Wine show them.
constexpr std::uint32_t FULL = 0x1f01ff;
constexpr std::uint32_t READ_EXECUTE = 0x1200a9;  // also what Wine gives Everyone
constexpr std::uint32_t WINE_OTHERS_WRITE = 0x1301ff;
constexpr std::uint32_t ADD_FILE = 0x2, ADD_FOLDER = 0x4;  // WRITE_DATA, APPEND_DATA on a file
constexpr std::uint8_t OI = 0x1, CI = 0x2, IO = 0x8, INHERITED = 0x10;
// ACE types as Windows numbers them.
constexpr std::uint8_t ALLOWED = 0x0, DENIED = 0x1, AUDIT = 0x2, COMPOUND = 0x4,
                       ALLOWED_OBJECT = 0x5, DENIED_OBJECT = 0x6, ALLOWED_CALLBACK = 0x9,
                       DENIED_CALLBACK = 0xA, ALLOWED_CALLBACK_OBJECT = 0xB,
                       DENIED_CALLBACK_OBJECT = 0xC, MANDATORY_LABEL = 0x11;

AccessEntry allow(const std::string& sid, std::uint32_t mask, std::uint8_t flags = 0) {
    return {ALLOWED, flags, mask, sid};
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
        {"another service", {SERVICE, true, usual()}, D, SERVICE},
        {"OWNER RIGHTS is no owner", {OWNER_RIGHTS, true, usual()}, F, OWNER_RIGHTS},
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
        {"an inherited entry that applies here",
         with({allow(CREATOR_OWNER, FULL, OI | CI | INHERITED)}), D, CREATOR_OWNER},
        // OWNER RIGHTS applies to the owner, who is trusted already.
        {"OWNER RIGHTS on your own file", with({allow(OWNER_RIGHTS, FULL)}), F, {}},
        {"OWNER RIGHTS on a folder of Administrators",
         {ADMINS, true, {allow(SYSTEM, FULL), allow(OWNER_RIGHTS, FULL, OI | CI)}},
         D,
         {}},
        {"OWNER RIGHTS after another's entry",
         with({allow(OWNER_RIGHTS, FULL), allow(OTHER, FULL)}), F, OTHER},
        {"a deny entry takes away only",
         with({{DENIED, 0, FULL, EVERYONE},
               {DENIED_OBJECT, 0, FULL, USERS},
               {DENIED_CALLBACK, 0, FULL, USERS},
               {DENIED_CALLBACK_OBJECT, 0, FULL, USERS}}),
         F,
         {}},
        {"a deny entry before the allow entry it cannot cancel",
         with({{DENIED, 0, FULL, USERS}, allow(USERS, FULL)}), F, USERS},
        // Nothing but a deny entry is taken to grant nothing.
        {"an audit entry", with({{AUDIT, 0, ADD_FILE, USERS}}), F, USERS},
        {"a compound entry", with({{COMPOUND, 0, 0x40000, OTHER}}), D, OTHER},
        {"an audit object entry", with({{0x7, 0, 0x80000, USERS}}), D, USERS},
        {"a mandatory label", with({{MANDATORY_LABEL, 0, 0x10000000, USERS}}), F, USERS},
        {"GENERIC_ALL on a folder", with({allow(USERS, 0x10000000)}), D, USERS},
        {"GENERIC_ALL on a file", with({allow(OTHER, 0x10000000)}), F, OTHER},
        {"GENERIC_WRITE on a file", with({allow(OTHER, 0x40000000)}), F, OTHER},
        {"GENERIC_WRITE on a folder adds entries only", with({allow(OTHER, 0x40000000)}), D, {}},
        {"WRITE_DAC alone on a file", with({allow(OTHER, 0x40000)}), F, OTHER},
        {"WRITE_DAC alone on a folder", with({allow(OTHER, 0x40000)}), D, OTHER},
        {"WRITE_OWNER alone", with({allow(OTHER, 0x80000)}), D, OTHER},
        // The masks Windows writes: icacls /grant Users:M and Users:W, and
        // the entry C:\ProgramData hands to every new folder.
        {"Users:M on a file", with({allow(USERS, 0x1301bf)}), F, USERS},
        {"Users:M on a folder adds entries only", with({allow(USERS, 0x1301bf)}), D, {}},
        {"Users:W on a file", with({allow(USERS, 0x100116)}), F, USERS},
        {"ProgramData's Users entry on a folder",
         with({allow(USERS, 0x116, CI | INHERITED)}),
         D,
         {}},
        {"the same rights on a file", with({allow(USERS, 0x116)}), F, USERS},
        {"others may write, as Wine shows chmod o+w",
         {ME, true, {allow(EVERYONE, WINE_OTHERS_WRITE)}},
         F,
         EVERYONE},
        {"a folder others may write",
         {ME, true, {allow(EVERYONE, WINE_OTHERS_WRITE)}},
         D,
         EVERYONE},
        {"a conditional entry grants", with({{ALLOWED_CALLBACK, 0, ADD_FILE, OTHER}}), F, OTHER},
        {"an object entry grants", with({{ALLOWED_OBJECT, 0, 0x40, OTHER}}), D, OTHER},
        {"a conditional object entry grants", with({{ALLOWED_CALLBACK_OBJECT, 0, 0x40000, OTHER}}),
         F, OTHER},
        {"an inherit-only object entry", with({{ALLOWED_OBJECT, OI | IO, FULL, OTHER}}), D, {}},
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
