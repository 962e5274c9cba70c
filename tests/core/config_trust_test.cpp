// Whether a configuration file or folder can be changed by anyone but the
// user who runs the tool and the system's own accounts: owner x allow
// entries, and the first principal that breaks the rule.
#include "config/trust.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/accounts.hpp"

namespace varnelo {
namespace {

using test::ADMINS;
using test::ALICE;
using test::allow;
using test::CI;
using test::CREATOR_OWNER;
using test::EVERYONE;
using test::FULL;
using test::INHERITED;
using test::INSTALLER;
using test::IO;
using test::ME;
using test::OI;
using test::OWNER_RIGHTS;
using test::SYSTEM;
using test::USERS;
using test::usual_entries;

// A service of the same form as TrustedInstaller's, which is none of the system's own.
const std::string SERVICE = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478465";

constexpr std::uint32_t WINE_OTHERS_WRITE = 0x1301ff;
constexpr std::uint32_t ADD_FILE = 0x2, ADD_FOLDER = 0x4;  // WRITE_DATA, APPEND_DATA on a file
// ACE types as Windows numbers them.
constexpr std::uint8_t DENIED = 0x1, AUDIT = 0x2, COMPOUND = 0x4, ALLOWED_OBJECT = 0x5,
                       DENIED_OBJECT = 0x6, ALLOWED_CALLBACK = 0x9, DENIED_CALLBACK = 0xA,
                       ALLOWED_CALLBACK_OBJECT = 0xB, DENIED_CALLBACK_OBJECT = 0xC,
                       MANDATORY_LABEL = 0x11;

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
        {"you", {ME, true, usual_entries()}, F, {}},
        {"SYSTEM", {SYSTEM, true, usual_entries()}, F, {}},
        {"Administrators", {ADMINS, true, usual_entries()}, D, {}},
        {"TrustedInstaller", {INSTALLER, true, usual_entries()}, D, {}},
        {"another service", {SERVICE, true, usual_entries()}, D, SERVICE},
        {"OWNER RIGHTS is no owner", {OWNER_RIGHTS, true, usual_entries()}, F, OWNER_RIGHTS},
        {"another user", {ALICE, true, usual_entries()}, F, ALICE},
        {"another user's folder", {ALICE, true, usual_entries()}, D, ALICE},
        {"Users", {USERS, true, usual_entries()}, D, USERS},
        {"Everyone", {EVERYONE, true, {}}, F, EVERYONE},
        // Owner first: another user's file that Users may write names the owner.
        {"the owner before the entries", {ALICE, true, {allow(USERS, FULL)}}, F, ALICE},
    };
    check(rows, std::size(rows));
}

TEST(ConfigTrust, NoOneElseMayChangeOrTakeOverTheObject) {
    const auto F = ObjectKind::File;
    const auto D = ObjectKind::Folder;
    auto with = [](std::vector<AccessEntry> more) {
        std::vector<AccessEntry> entries = usual_entries();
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
        {"another user may delete a folder's entries", with({allow(ALICE, 0x40)}), D, ALICE},
        {"that right means nothing on a file", with({allow(ALICE, 0x40)}), F, {}},
        {"an inherit-only CREATOR OWNER entry",
         with({allow(CREATOR_OWNER, 0x10000000, OI | CI | IO)}),
         D,
         {}},
        {"inherit-only alone", with({allow(ALICE, FULL, IO)}), F, {}},
        {"an inherited entry that applies here",
         with({allow(CREATOR_OWNER, FULL, OI | CI | INHERITED)}), D, CREATOR_OWNER},
        // OWNER RIGHTS applies to the owner, who is trusted already.
        {"OWNER RIGHTS on your own file", with({allow(OWNER_RIGHTS, FULL)}), F, {}},
        {"OWNER RIGHTS on a folder of Administrators",
         {ADMINS, true, {allow(SYSTEM, FULL), allow(OWNER_RIGHTS, FULL, OI | CI)}},
         D,
         {}},
        {"OWNER RIGHTS after another's entry",
         with({allow(OWNER_RIGHTS, FULL), allow(ALICE, FULL)}), F, ALICE},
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
        {"a compound entry", with({{COMPOUND, 0, 0x40000, ALICE}}), D, ALICE},
        {"an audit object entry", with({{0x7, 0, 0x80000, USERS}}), D, USERS},
        {"a mandatory label", with({{MANDATORY_LABEL, 0, 0x10000000, USERS}}), F, USERS},
        {"GENERIC_ALL on a folder", with({allow(USERS, 0x10000000)}), D, USERS},
        {"GENERIC_ALL on a file", with({allow(ALICE, 0x10000000)}), F, ALICE},
        {"GENERIC_WRITE on a file", with({allow(ALICE, 0x40000000)}), F, ALICE},
        {"GENERIC_WRITE on a folder adds entries only", with({allow(ALICE, 0x40000000)}), D, {}},
        {"WRITE_DAC alone on a file", with({allow(ALICE, 0x40000)}), F, ALICE},
        {"WRITE_DAC alone on a folder", with({allow(ALICE, 0x40000)}), D, ALICE},
        {"WRITE_OWNER alone", with({allow(ALICE, 0x80000)}), D, ALICE},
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
        {"a conditional entry grants", with({{ALLOWED_CALLBACK, 0, ADD_FILE, ALICE}}), F, ALICE},
        {"an object entry grants", with({{ALLOWED_OBJECT, 0, 0x40, ALICE}}), D, ALICE},
        {"a conditional object entry grants", with({{ALLOWED_CALLBACK_OBJECT, 0, 0x40000, ALICE}}),
         F, ALICE},
        {"an inherit-only object entry", with({{ALLOWED_OBJECT, OI | IO, FULL, ALICE}}), D, {}},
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
