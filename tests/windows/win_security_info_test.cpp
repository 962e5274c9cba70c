// Security descriptors of the forms a real Windows PC gives, read by the code
// that reads GetSecurityInfo's result and judged by the trust rule. Wine
// derives a file's descriptor from its Unix owner and mode, so these are
// built instead: from SDDL where Wine's conversion takes it, otherwise by the
// documented binary layout (object and callback entries, a NULL access list,
// entries cut short), which is what Windows stores either way. Masks are in
// hex, as Windows stores them: icacls' letters and SDDL's differ.
#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/trust.hpp"
#include "support/accounts.hpp"
#include "support/files.hpp"
#include "win/security_info.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

// The accounts of one PC in the form Windows gives them, which SDDL takes;
// the system's own are the model's (support/accounts.hpp).
const std::string IVANOV = "S-1-5-21-1004336348-1177238915-682003330-1001";  // a standard user
const std::string PETROV = "S-1-5-21-1004336348-1177238915-682003330-1002";  // another one
const std::string ADMIN = "S-1-5-21-1004336348-1177238915-682003330-1003";   // an administrator

constexpr std::uint32_t WRITE_DATA = 0x2;

using Bytes = std::vector<unsigned char>;

Bytes sid_bytes(const std::string& text) {
    PSID sid = nullptr;
    if (!ConvertStringSidToSidW(win::to_wide(text).c_str(), &sid)) return {};
    Bytes out(static_cast<unsigned char*>(sid),
              static_cast<unsigned char*>(sid) + GetLengthSid(sid));
    LocalFree(sid);
    return out;
}

void append(Bytes& to, const void* from, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(from);
    to.insert(to.end(), bytes, bytes + size);
}

// An entry as the system stores it: the header (type, flags, size), the mask
// and what follows it, padded to whole DWORDs.
Bytes entry(std::uint8_t type, std::uint8_t flags, std::uint32_t mask, const Bytes& rest) {
    Bytes out = {type, flags, 0, 0};
    append(out, &mask, sizeof mask);
    out.insert(out.end(), rest.begin(), rest.end());
    while (out.size() % 4) out.push_back(0);
    std::uint16_t size = std::uint16_t(out.size());
    std::memcpy(out.data() + 2, &size, sizeof size);
    return out;
}

constexpr GUID OBJECT_TYPE = {
    0xbf967aba, 0x0de6, 0x11d0, {0xa2, 0x85, 0x00, 0xaa, 0x00, 0x30, 0x49, 0xe2}};
constexpr GUID INHERITED_TYPE = {
    0x4828cc14, 0x1437, 0x45bc, {0x9b, 0x07, 0xad, 0x6f, 0x01, 0x5e, 0x5f, 0x28}};

// What follows an object entry's mask: its flags, the GUIDs they announce, the SID.
Bytes object_rest(const GUID* object, const GUID* inherited, const std::string& sid) {
    DWORD flags = (object ? ACE_OBJECT_TYPE_PRESENT : 0) |
                  (inherited ? ACE_INHERITED_OBJECT_TYPE_PRESENT : 0);
    Bytes out;
    append(out, &flags, sizeof flags);
    if (object) append(out, object, sizeof *object);
    if (inherited) append(out, inherited, sizeof *inherited);
    Bytes s = sid_bytes(sid);
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

// A condition as a callback entry carries it after its SID:
// (@User.Title == "PM"), in the binary form of conditional expressions.
Bytes condition() {
    Bytes out = {'a', 'r', 't', 'x'};
    auto text = [&](unsigned char token, const std::u16string& s) {
        out.push_back(token);
        std::uint32_t length = std::uint32_t(s.size() * 2);
        append(out, &length, sizeof length);
        append(out, s.data(), length);
    };
    text(0xf9, u"Title");  // a user attribute
    text(0x10, u"PM");     // a Unicode string literal
    out.push_back(0x80);   // ==
    return out;
}

Bytes with(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A descriptor to read: self-relative from SDDL, or absolute, built here.
class Descriptor {
public:
    static Descriptor sddl(const std::string& text) {
        Descriptor d;
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(win::to_wide(text).c_str(),
                                                                 SDDL_REVISION_1, &sd, nullptr))
            d.state_->converted.reset(sd);
        else
            d.state_->error = GetLastError();
        return d;
    }
    // An absolute descriptor: the owner's SID bytes (nothing: no owner) and
    // the access list, its header from InitializeAcl and the entries' bytes
    // after it as they are, so that an entry the system would not add can be
    // read too. No list: with `present` a NULL list, without it none at all.
    // `after` follows the list in memory, outside it: what a read past the
    // list's end would find.
    static Descriptor built(std::optional<Bytes> owner, std::optional<std::vector<Bytes>> entries,
                            bool present = true, const Bytes& after = {}) {
        Descriptor d;
        State& s = *d.state_;
        InitializeSecurityDescriptor(&s.absolute, SECURITY_DESCRIPTOR_REVISION);
        if (owner) {
            s.owner = *owner;
            if (!SetSecurityDescriptorOwner(&s.absolute, s.owner.data(), FALSE))
                s.error = GetLastError();
        }
        PACL acl = nullptr;
        if (entries) {
            s.acl.assign(sizeof(ACL), 0);
            for (const Bytes& e : *entries) s.acl.insert(s.acl.end(), e.begin(), e.end());
            const DWORD size = DWORD(s.acl.size());
            s.acl.insert(s.acl.end(), after.begin(), after.end());
            acl = reinterpret_cast<PACL>(s.acl.data());
            if (!InitializeAcl(acl, size, ACL_REVISION_DS)) s.error = GetLastError();
            acl->AceCount = WORD(entries->size());
        }
        if (!SetSecurityDescriptorDacl(&s.absolute, present, acl, FALSE)) s.error = GetLastError();
        s.use_absolute = true;
        return d;
    }
    // An access list whose bytes are given as they are, header and all.
    static Descriptor raw_list(const Bytes& owner, Bytes list) {
        Descriptor d = built(owner, std::vector<Bytes>{});
        State& s = *d.state_;
        s.acl = std::move(list);
        if (!SetSecurityDescriptorDacl(&s.absolute, TRUE, reinterpret_cast<PACL>(s.acl.data()),
                                       FALSE))
            s.error = GetLastError();
        return d;
    }

    void* get() const { return state_->use_absolute ? &state_->absolute : state_->converted.get(); }
    DWORD error() const { return state_->error; }

private:
    struct LocalFreeing {
        void operator()(void* p) const { LocalFree(p); }
    };
    struct State {
        std::unique_ptr<void, LocalFreeing> converted;
        SECURITY_DESCRIPTOR absolute{};
        Bytes owner;
        Bytes acl;
        bool use_absolute = false;
        DWORD error = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// "trusted", "refused: " and the SID the refusal names, or "unreadable: " and
// why the descriptor could not be read.
std::string verdict(const Descriptor& d, ObjectKind kind, const std::string& user) {
    std::expected<ObjectSecurity, IoError> read = win::read_descriptor(d.get());
    if (!read) return "unreadable: " + read.error().message;
    std::optional<std::string> who = first_untrusted(*read, kind, user);
    return who ? "refused: " + *who : "trusted";
}

struct Row {
    const char* name;
    std::function<Descriptor()> make;
    ObjectKind kind;
    std::string user;  // who runs the tool
    std::string verdict;
};

void check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Descriptor d = row.make();
        ASSERT_EQ(d.error(), 0u) << "the descriptor could not be built";
        EXPECT_EQ(verdict(d, row.kind, row.user), row.verdict);
    }
}

const auto FILE_KIND = ObjectKind::File;
const auto FOLDER_KIND = ObjectKind::Folder;

// C:\ProgramData as Windows installs it: icacls shows SYSTEM and
// Administrators (OI)(CI)(F), CREATOR OWNER (OI)(CI)(IO)(F), Users
// (OI)(CI)(RX) and Users (CI)(WD,AD,WEA,WA).
const std::string PROGRAM_DATA =
    "O:SYG:SYD:PAI(A;OICI;0x1f01ff;;;SY)(A;OICI;0x1f01ff;;;BA)(A;OICIIO;0x1f01ff;;;CO)"
    "(A;OICI;0x1200a9;;;BU)(A;CI;0x116;;;BU)";

// What a folder and a file below it inherit, CREATOR OWNER replaced by the
// owner the object had when it inherited the entry. A folder keeps CREATOR
// OWNER inherit-only for what is made in it; Users' right to add entries
// (CI only) reaches folders, not files.
std::string folder_entries(const std::string& creator) {
    return "(A;OICIID;0x1f01ff;;;SY)(A;OICIID;0x1f01ff;;;BA)(A;ID;0x1f01ff;;;" + creator +
           ")(A;OICIIOID;0x1f01ff;;;CO)(A;OICIID;0x1200a9;;;BU)(A;CIID;0x116;;;BU)";
}
std::string file_entries(const std::string& creator) {
    return "(A;ID;0x1f01ff;;;SY)(A;ID;0x1f01ff;;;BA)(A;ID;0x1f01ff;;;" + creator +
           ")(A;ID;0x1200a9;;;BU)";
}

// The brenwick and Varnelo folders and config.yml: owned by `owner`, their
// entries inherited while `creator` owned them.
std::function<Descriptor()> folder(const std::string& owner, const std::string& creator) {
    return [=] { return Descriptor::sddl("O:" + owner + "D:AI" + folder_entries(creator)); };
}
std::function<Descriptor()> file(const std::string& owner, const std::string& creator) {
    return [=] { return Descriptor::sddl("O:" + owner + "D:AI" + file_entries(creator)); };
}

// As each kind of user makes them below C:\ProgramData: a standard user owns
// what they make; an elevated administrator's objects belong to
// Administrators, unless the "object creator" owner policy gives them to the
// admin's own account.
TEST(WinSecurityInfo, TheFoldersAndFileAsEachKindOfUserMakesThem) {
    check({
        {"C:\\ProgramData", [] { return Descriptor::sddl(PROGRAM_DATA); }, FOLDER_KIND, IVANOV,
         "trusted"},
        {"a standard user's folder, for them", folder(IVANOV, IVANOV), FOLDER_KIND, IVANOV,
         "trusted"},
        {"a standard user's folder, for another", folder(IVANOV, IVANOV), FOLDER_KIND, PETROV,
         "refused: " + IVANOV},
        {"a standard user's file, for them", file(IVANOV, IVANOV), FILE_KIND, IVANOV, "trusted"},
        {"a standard user's file, for another", file(IVANOV, IVANOV), FILE_KIND, PETROV,
         "refused: " + IVANOV},
        {"an elevated admin's folder", folder(ADMINS, ADMINS), FOLDER_KIND, PETROV, "trusted"},
        {"an elevated admin's file", file(ADMINS, ADMINS), FILE_KIND, IVANOV, "trusted"},
        {"an admin's folder under the object creator policy, for the admin", folder(ADMIN, ADMIN),
         FOLDER_KIND, ADMIN, "trusted"},
        {"an admin's folder under the object creator policy, for another", folder(ADMIN, ADMIN),
         FOLDER_KIND, IVANOV, "refused: " + ADMIN},
        {"an admin's file under the object creator policy, for another", file(ADMIN, ADMIN),
         FILE_KIND, IVANOV, "refused: " + ADMIN},
    });
}

// The guide's set-up on a standard user's folders and file: icacls /setowner
// *S-1-5-32-544 changes the owner and nothing else; icacls /reset inherits the
// entries anew, CREATOR OWNER becoming the owner of that moment. So only
// /setowner first, then /reset, leaves nothing of the user's behind.
TEST(WinSecurityInfo, TheGuidesSetUpInEitherOrder) {
    check({
        {"/setowner alone: the folder", folder(ADMINS, IVANOV), FOLDER_KIND, PETROV,
         "refused: " + IVANOV},
        {"/setowner alone: the file", file(ADMINS, IVANOV), FILE_KIND, PETROV,
         "refused: " + IVANOV},
        {"/setowner alone, for the user", file(ADMINS, IVANOV), FILE_KIND, IVANOV, "trusted"},
        {"/setowner, then /reset: the folder", folder(ADMINS, ADMINS), FOLDER_KIND, PETROV,
         "trusted"},
        {"/setowner, then /reset: the file", file(ADMINS, ADMINS), FILE_KIND, PETROV, "trusted"},
        {"/reset alone: the folder", folder(IVANOV, IVANOV), FOLDER_KIND, PETROV,
         "refused: " + IVANOV},
        {"/reset, then /setowner: the folder", folder(ADMINS, IVANOV), FOLDER_KIND, PETROV,
         "refused: " + IVANOV},
        {"/reset, then /setowner: the file", file(ADMINS, IVANOV), FILE_KIND, PETROV,
         "refused: " + IVANOV},
    });
}

// Entries of the forms Windows writes: object entries with no, one or two
// GUIDs before the SID, a conditional (callback) entry with its condition
// after it, OWNER RIGHTS, deny entries before allow entries.
TEST(WinSecurityInfo, EntriesAsWindowsWritesThem) {
    const Bytes admins = sid_bytes(ADMINS);
    auto of = [&](std::vector<Bytes> entries) {
        return [=] { return Descriptor::built(admins, entries); };
    };
    const Bytes system_full = entry(ACCESS_ALLOWED_ACE_TYPE, 0, FULL, sid_bytes(SYSTEM));
    auto object = [](std::uint8_t type, std::uint32_t mask, const GUID* o, const GUID* i,
                     const std::string& sid) {
        return entry(type, 0, mask, object_rest(o, i, sid));
    };
    const std::uint8_t ALLOWED_OBJECT = ACCESS_ALLOWED_OBJECT_ACE_TYPE;
    check({
        {"an object entry without GUIDs",
         of({system_full, object(ALLOWED_OBJECT, WRITE_DATA, nullptr, nullptr, USERS)}), FILE_KIND,
         IVANOV, "refused: " + USERS},
        {"an object entry with its object type",
         of({system_full, object(ALLOWED_OBJECT, WRITE_DATA, &OBJECT_TYPE, nullptr, USERS)}),
         FILE_KIND, IVANOV, "refused: " + USERS},
        {"an object entry with its inherited object type",
         of({system_full, object(ALLOWED_OBJECT, WRITE_DATA, nullptr, &INHERITED_TYPE, USERS)}),
         FILE_KIND, IVANOV, "refused: " + USERS},
        {"an object entry with both GUIDs",
         of({system_full, object(ALLOWED_OBJECT, WRITE_DAC, &OBJECT_TYPE, &INHERITED_TYPE, USERS)}),
         FOLDER_KIND, IVANOV, "refused: " + USERS},
        {"SYSTEM's object entry with both GUIDs",
         of({object(ALLOWED_OBJECT, FULL, &OBJECT_TYPE, &INHERITED_TYPE, SYSTEM)}), FILE_KIND,
         IVANOV, "trusted"},
        {"a deny object entry with both GUIDs",
         of({object(ACCESS_DENIED_OBJECT_ACE_TYPE, FULL, &OBJECT_TYPE, &INHERITED_TYPE, USERS)}),
         FILE_KIND, IVANOV, "trusted"},
        {"a conditional entry",
         of({system_full, entry(ACCESS_ALLOWED_CALLBACK_ACE_TYPE, 0, WRITE_DATA,
                                with(sid_bytes(USERS), condition()))}),
         FILE_KIND, IVANOV, "refused: " + USERS},
        {"SYSTEM's conditional entry",
         of({entry(ACCESS_ALLOWED_CALLBACK_ACE_TYPE, 0, FULL,
                   with(sid_bytes(SYSTEM), condition()))}),
         FILE_KIND, IVANOV, "trusted"},
        {"a conditional object entry",
         of({entry(ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE, 0, WRITE_DAC,
                   with(object_rest(&OBJECT_TYPE, nullptr, USERS), condition()))}),
         FOLDER_KIND, IVANOV, "refused: " + USERS},
        {"OWNER RIGHTS on the user's own file",
         [] { return Descriptor::sddl("O:" + IVANOV + "D:(A;;0x1f01ff;;;OW)(A;;0x1f01ff;;;SY)"); },
         FILE_KIND, IVANOV, "trusted"},
        {"OWNER RIGHTS does not make the owner anyone's",
         [] { return Descriptor::sddl("O:" + IVANOV + "D:(A;;0x1f01ff;;;OW)"); }, FILE_KIND, PETROV,
         "refused: " + IVANOV},
        {"OWNER RIGHTS on a folder of Administrators",
         [] { return Descriptor::sddl("O:BAD:(A;OICI;0x1f01ff;;;S-1-3-4)"); }, FOLDER_KIND, PETROV,
         "trusted"},
        {"a deny entry before an allow entry it cannot cancel",
         [] { return Descriptor::sddl("O:BAD:(D;;0x1f01ff;;;BU)(A;;0x1f01ff;;;BU)"); }, FILE_KIND,
         IVANOV, "refused: " + USERS},
        {"a deny entry before the system's allow entries",
         [] {
             return Descriptor::sddl("O:BAD:(D;;0x40116;;;WD)(A;;0x1f01ff;;;SY)(A;;0x1200a9;;;WD)");
         },
         FILE_KIND, IVANOV, "trusted"},
    });
}

// An empty list grants nothing; a NULL list, or none at all, grants everyone
// everything.
TEST(WinSecurityInfo, AnEmptyAccessListAndANullOne) {
    const Bytes admins = sid_bytes(ADMINS);
    check({
        {"an empty list", [] { return Descriptor::sddl("O:BAD:"); }, FILE_KIND, IVANOV, "trusted"},
        {"an empty list, built", [&] { return Descriptor::built(admins, std::vector<Bytes>{}); },
         FOLDER_KIND, IVANOV, "trusted"},
        {"a NULL list", [&] { return Descriptor::built(admins, std::nullopt); }, FILE_KIND, IVANOV,
         "refused: " + EVERYONE},
        {"a NULL list on a folder", [&] { return Descriptor::built(admins, std::nullopt); },
         FOLDER_KIND, IVANOV, "refused: " + EVERYONE},
        {"no list at all", [&] { return Descriptor::built(admins, std::nullopt, false); },
         FILE_KIND, IVANOV, "refused: " + EVERYONE},
    });
}

// What cannot be read in full is never read in part: the object is refused,
// and the reason names the entry.
TEST(WinSecurityInfo, ADescriptorThatCannotBeReadIsRefused) {
    const Bytes admins = sid_bytes(ADMINS);
    const Bytes users = sid_bytes(USERS);  // 16 bytes: the 8 of every SID and two parts
    const Bytes system_full = entry(ACCESS_ALLOWED_ACE_TYPE, 0, FULL, sid_bytes(SYSTEM));
    // Each of the entries cut short is followed, past the list's end, by the
    // rest of Users' SID: read past its end, it would name Users instead.
    auto of = [&](std::vector<Bytes> entries, const Bytes& after = {}) {
        return [=] { return Descriptor::built(admins, entries, true, after); };
    };
    const std::string cannot = "unreadable: its security descriptor cannot be read: ";
    auto head = [&](std::size_t n) { return Bytes(users.begin(), users.begin() + n); };
    auto tail = [&](std::size_t n) { return Bytes(users.begin() + n, users.end()); };
    Bytes invalid = users;
    invalid[0] = 2;  // a SID revision there is none of
    // A compound entry: its own type word, then a server's and a client's SID.
    Bytes compound = {1, 0, 0, 0};
    compound = with(with(compound, sid_bytes(SYSTEM)), users);
    // An entry whose size runs past its list: the list's header by hand.
    Bytes system_entry = entry(ACCESS_ALLOWED_ACE_TYPE, 0, FULL, sid_bytes(SYSTEM));
    Bytes past = {ACL_REVISION, 0, 0, 0, 1, 0, 0, 0};
    std::uint16_t list_size = std::uint16_t(sizeof(ACL) + system_entry.size() - 4);
    std::memcpy(past.data() + 2, &list_size, sizeof list_size);
    past = with(past, system_entry);
    past.resize(list_size);
    // A list that says it holds two entries and holds one: Windows' GetAce
    // refuses the second, Wine's finds it past the end.
    Bytes counted_past = {ACL_REVISION, 0, 0, 0, 2, 0, 0, 0};
    std::uint16_t counted_size = std::uint16_t(sizeof(ACL) + system_entry.size());
    std::memcpy(counted_past.data() + 2, &counted_size, sizeof counted_size);
    counted_past = with(counted_past, system_entry);
    Bytes guids_only = object_rest(&OBJECT_TYPE, &INHERITED_TYPE, USERS);
    guids_only.resize(4 + 2 * sizeof(GUID));
    check({
        {"an entry with no room for a SID",
         of({system_full, entry(ACCESS_ALLOWED_ACE_TYPE, 0, WRITE_DATA, head(4))}, tail(4)),
         FILE_KIND, IVANOV, cannot + "entry 2 of the access list is too short for its SID"},
        {"an entry whose SID is cut short",
         of({system_full, entry(ACCESS_ALLOWED_ACE_TYPE, 0, WRITE_DATA, head(12))}, tail(12)),
         FILE_KIND, IVANOV, cannot + "entry 2 of the access list is too short for its SID"},
        {"an object entry that ends after the GUIDs its flags announce",
         of({entry(ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, WRITE_DATA, guids_only)}, users), FILE_KIND,
         IVANOV, cannot + "entry 1 of the access list is too short for its SID"},
        {"an object entry that ends inside its flags",
         of({entry(ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, WRITE_DATA, {})}, with({0, 0, 0, 0}, users)),
         FILE_KIND, IVANOV, cannot + "entry 1 of the access list is too short for its SID"},
        {"an entry whose SID is not valid",
         of({system_full, entry(ACCESS_ALLOWED_ACE_TYPE, 0, WRITE_DATA, invalid)}), FILE_KIND,
         IVANOV, cannot + "entry 2 of the access list holds no valid SID"},
        {"a compound entry", of({entry(ACCESS_ALLOWED_COMPOUND_ACE_TYPE, 0, FULL, compound)}),
         FILE_KIND, IVANOV,
         cannot + "entry 1 of the access list is of a kind the check does not know (type 4)"},
        {"a mandatory label in the access list",
         of({system_full,
             entry(SYSTEM_MANDATORY_LABEL_ACE_TYPE, 0, 0x1, sid_bytes("S-1-16-8192"))}),
         FOLDER_KIND, IVANOV,
         cannot + "entry 2 of the access list is of a kind the check does not know (type 17)"},
        {"an entry that runs past its list", [=] { return Descriptor::raw_list(admins, past); },
         FILE_KIND, IVANOV, cannot + "entry 1 of the access list cannot be read"},
        {"a list that counts more entries than it holds",
         [=] { return Descriptor::raw_list(admins, counted_past); }, FILE_KIND, IVANOV,
         cannot + "entry 2 of the access list cannot be read"},
        {"an entry shorter than its mask",
         of({system_full, Bytes{ACCESS_ALLOWED_ACE_TYPE, 0, 4, 0}}), FILE_KIND, IVANOV,
         cannot + "entry 2 of the access list cannot be read"},
        {"an owner that is not a valid SID",
         [=] { return Descriptor::built(invalid, std::vector<Bytes>{}); }, FILE_KIND, IVANOV,
         cannot + "the owner is no valid SID"},
        {"no owner", [] { return Descriptor::built(std::nullopt, std::vector<Bytes>{}); },
         FILE_KIND, IVANOV, "unreadable: the object has no owner"},
    });
}

// Where the system builds object entries itself (Windows does; Wine 8 does
// not), its bytes are the ones the rows above write by hand.
TEST(WinSecurityInfo, HandWrittenObjectEntriesAreTheSystemsOwn) {
    const Bytes users = sid_bytes(USERS);
    struct Case {
        const GUID* object;
        const GUID* inherited;
    };
    for (const Case& c : {Case{nullptr, nullptr}, Case{&OBJECT_TYPE, nullptr},
                          Case{nullptr, &INHERITED_TYPE}, Case{&OBJECT_TYPE, &INHERITED_TYPE}}) {
        alignas(4) unsigned char buffer[256] = {};
        auto* acl = reinterpret_cast<PACL>(buffer);
        ASSERT_TRUE(InitializeAcl(acl, sizeof buffer, ACL_REVISION_DS));
        if (!AddAccessAllowedObjectAce(acl, ACL_REVISION_DS, 0, WRITE_DATA,
                                       const_cast<GUID*>(c.object), const_cast<GUID*>(c.inherited),
                                       const_cast<unsigned char*>(users.data()))) {
            GTEST_SKIP() << "this system builds no object entry (AddAccessAllowedObjectAce: error "
                         << GetLastError() << "); Wine 8 builds none";
        }
        void* made = nullptr;
        ASSERT_TRUE(GetAce(acl, 0, &made));
        const Bytes mine = entry(ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, WRITE_DATA,
                                 object_rest(c.object, c.inherited, USERS));
        const auto* bytes = static_cast<unsigned char*>(made);
        EXPECT_EQ(Bytes(bytes, bytes + static_cast<ACE_HEADER*>(made)->AceSize), mine);
    }
}

// The SIDs the rule trusts and the one a NULL list names are the system's.
TEST(WinSecurityInfo, TheRulesSidsAreTheSystemsOwn) {
    struct Case {
        WELL_KNOWN_SID_TYPE type;
        std::string_view sid;
    };
    const Case cases[] = {{WinLocalSystemSid, SYSTEM_SID},
                          {WinBuiltinAdministratorsSid, ADMINISTRATORS_SID},
                          {WinWorldSid, EVERYONE_SID},
                          {WinCreatorOwnerRightsSid, OWNER_RIGHTS_SID}};
    for (const Case& c : cases) {
        alignas(4) unsigned char sid[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof sid;
        ASSERT_TRUE(CreateWellKnownSid(c.type, nullptr, sid, &size)) << c.type;
        LPWSTR text = nullptr;
        ASSERT_TRUE(ConvertSidToStringSidW(sid, &text));
        EXPECT_EQ(win::from_wide(text), c.sid);
        LocalFree(text);
    }
}

// A folder whose attributes cannot be read could be a junction whose target
// goes unchecked: refused. A named pipe's descriptor reads, its attributes
// do not.
TEST(WinSecurityInfo, AnObjectWhoseAttributesCannotBeReadIsRefused) {
    const std::wstring name =
        L"\\\\.\\pipe\\varnelo-security-info-" + std::to_wstring(GetCurrentProcessId());
    // The user's own, as any descriptor the check would pass: only the
    // attributes are missing. One instance for the probe's open, one for the read's.
    const std::string me = win::process_user_sid().value_or("");
    ASSERT_FALSE(me.empty());
    Descriptor own = Descriptor::sddl("O:" + me + "D:(A;;0x1f01ff;;;" + me + ")");
    ASSERT_EQ(own.error(), 0u);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, own.get(), FALSE};
    HANDLE pipe =
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, 0, 2, 512, 512, 0, &attributes);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
    HANDLE second =
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, 0, 2, 512, 512, 0, &attributes);
    ASSERT_NE(second, INVALID_HANDLE_VALUE) << GetLastError();
    HANDLE probe =
        CreateFileW(name.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, 7, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ASSERT_NE(probe, INVALID_HANDLE_VALUE) << GetLastError();
    FILE_ATTRIBUTE_TAG_INFO info;
    bool answers = GetFileInformationByHandleEx(probe, FileAttributeTagInfo, &info, sizeof info);
    DWORD why = GetLastError();
    CloseHandle(probe);
    if (answers) {
        CloseHandle(pipe);
        CloseHandle(second);
        GTEST_SKIP() << "this system reads a pipe's attributes, so no object here has a "
                        "descriptor without them";
    }
    std::expected<std::vector<ObjectSecurity>, IoError> read =
        win::folder_security(win::from_wide(name));
    CloseHandle(pipe);
    CloseHandle(second);
    ASSERT_FALSE(read.has_value()) << read->size() << " descriptors read";
    EXPECT_EQ(read.error().code, why) << read.error().message;
}

}  // namespace
}  // namespace varnelo::test
