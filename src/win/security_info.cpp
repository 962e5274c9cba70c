#include "win/security_info.hpp"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <vector>

#include "win/open_existing.hpp"
#include "win/os_error.hpp"
#include "win/system_path.hpp"
#include "win/unique_handle.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

// The portable core names these by number; each must be the system's.
static_assert(ACE_ALLOWED == ACCESS_ALLOWED_ACE_TYPE);
static_assert(ACE_DENIED == ACCESS_DENIED_ACE_TYPE);
static_assert(ACE_ALLOWED_OBJECT == ACCESS_ALLOWED_OBJECT_ACE_TYPE);
static_assert(ACE_DENIED_OBJECT == ACCESS_DENIED_OBJECT_ACE_TYPE);
static_assert(ACE_ALLOWED_CALLBACK == ACCESS_ALLOWED_CALLBACK_ACE_TYPE);
static_assert(ACE_DENIED_CALLBACK == ACCESS_DENIED_CALLBACK_ACE_TYPE);
static_assert(ACE_ALLOWED_CALLBACK_OBJECT == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE);
static_assert(ACE_DENIED_CALLBACK_OBJECT == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE);
static_assert(ACE_INHERIT_ONLY == INHERIT_ONLY_ACE);
static_assert(RIGHT_WRITE_DATA == FILE_WRITE_DATA && RIGHT_WRITE_DATA == FILE_ADD_FILE);
static_assert(RIGHT_APPEND_DATA == FILE_APPEND_DATA && RIGHT_APPEND_DATA == FILE_ADD_SUBDIRECTORY);
static_assert(RIGHT_DELETE_CHILD == FILE_DELETE_CHILD);
static_assert(RIGHT_WRITE_DAC == WRITE_DAC);
static_assert(RIGHT_WRITE_OWNER == WRITE_OWNER);
static_assert(RIGHT_GENERIC_ALL == GENERIC_ALL);
static_assert(RIGHT_GENERIC_WRITE == GENERIC_WRITE);

namespace {

// Whatever part of a descriptor cannot be read, the object is not trusted:
// one wording, with the part that failed.
IoError unreadable(const std::string& part) {
    return IoError::fixed(ErrorKind::Other, "its security descriptor cannot be read: " + part);
}

// The text of a SID whose bounds the system vouches for; nothing for one it
// does not take as valid.
std::optional<std::string> sid_text(PSID sid) {
    LPWSTR text = nullptr;
    if (!sid || !IsValidSid(sid) || !ConvertSidToStringSidW(sid, &text)) return std::nullopt;
    const LocalMemory memory(text);
    return from_wide(text);
}

// Where an entry's SID starts, for the kinds of entry the rule knows: after
// the mask, and in an object entry also after its flags and the object types
// those flags say are present. Nothing for any other kind, whose SIDs may lie
// elsewhere (a compound entry holds two).
std::optional<std::size_t> sid_offset(const unsigned char* ace, std::size_t size) {
    const std::size_t after_mask = sizeof(ACE_HEADER) + sizeof(ACCESS_MASK);
    switch (ace[0]) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_DENIED_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_ACE_TYPE:
            return after_mask;
        case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE: {
            std::size_t at = after_mask + sizeof(DWORD);
            // Too short for its flags: no offset that fits, which the caller refuses.
            if (size < at) return at;
            DWORD flags;
            std::memcpy(&flags, ace + after_mask, sizeof flags);
            if (flags & ACE_OBJECT_TYPE_PRESENT) at += sizeof(GUID);
            if (flags & ACE_INHERITED_OBJECT_TYPE_PRESENT) at += sizeof(GUID);
            return at;
        }
        default:
            return std::nullopt;
    }
}

// One entry of the list, refused when any part of it cannot be read.
std::expected<AccessEntry, IoError> read_entry(PACL dacl, DWORD index) {
    const std::string name = "entry " + std::to_string(index + 1) + " of the access list";
    // Windows' GetAce refuses an index past the list's end; Wine's walks on
    // regardless, so the entry is held to the list's bounds here too.
    void* found = nullptr;
    if (!GetAce(dacl, index, &found)) return std::unexpected(unreadable(name + " cannot be read"));
    const auto* ace = static_cast<const unsigned char*>(found);
    const auto* list = reinterpret_cast<const unsigned char*>(dacl);
    if (ace < list || std::size_t(ace - list) + sizeof(ACE_HEADER) > dacl->AclSize)
        return std::unexpected(unreadable(name + " cannot be read"));
    ACE_HEADER header;
    std::memcpy(&header, ace, sizeof header);
    if (header.AceSize < sizeof(ACE_HEADER) + sizeof(ACCESS_MASK) ||
        std::size_t(ace - list) + header.AceSize > dacl->AclSize)
        return std::unexpected(unreadable(name + " cannot be read"));
    std::optional<std::size_t> at = sid_offset(ace, header.AceSize);
    if (!at)
        return std::unexpected(unreadable(name + " is of a kind the check does not know (type " +
                                          std::to_string(header.AceType) + ")"));
    // A SID is 8 bytes and 4 for each of its parts, which its second byte counts.
    if (*at + 8 > header.AceSize ||
        *at + GetSidLengthRequired(ace[*at + 1]) > std::size_t(header.AceSize))
        return std::unexpected(unreadable(name + " is too short for its SID"));
    std::optional<std::string> sid = sid_text(const_cast<unsigned char*>(ace + *at));
    if (!sid) return std::unexpected(unreadable(name + " holds no valid SID"));
    AccessEntry entry;
    entry.type = header.AceType;
    entry.flags = header.AceFlags;
    // Every kind of entry keeps its mask right after the header.
    std::memcpy(&entry.mask, ace + sizeof(ACE_HEADER), sizeof entry.mask);
    entry.sid = std::move(*sid);
    return entry;
}

FileHandle open_for_security(const std::wstring& path, DWORD flags) {
    return open_existing(path, READ_CONTROL | FILE_READ_ATTRIBUTES,
                         FILE_FLAG_BACKUP_SEMANTICS | flags);
}

// The descriptor of what one open of the path holds, and whether it is a link.
std::expected<ObjectSecurity, IoError> security_at(const std::wstring& path, DWORD flags,
                                                   bool* is_link) {
    FileHandle h = open_for_security(path, flags);
    if (!h) return std::unexpected(last_os_error());
    std::expected<ObjectSecurity, IoError> record = security_of(h.get());
    if (!record || !is_link) return record;
    // Only the attributes: the fuller file information also asks for the
    // volume's, which costs Wine milliseconds. Unknown, a link's target
    // would go unchecked.
    FILE_ATTRIBUTE_TAG_INFO info;
    if (!GetFileInformationByHandleEx(h.get(), FileAttributeTagInfo, &info, sizeof info))
        return std::unexpected(last_os_error());
    *is_link = info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    return record;
}

}  // namespace

std::expected<ObjectSecurity, IoError> read_descriptor(void* descriptor) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted))
        return std::unexpected(last_os_error());
    // An object without an owner cannot be told to be anyone's.
    if (!owner) return std::unexpected(IoError::fixed(ErrorKind::Other, "the object has no owner"));
    std::optional<std::string> owner_sid = sid_text(owner);
    if (!owner_sid) return std::unexpected(unreadable("the owner is no valid SID"));
    BOOL present = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted))
        return std::unexpected(last_os_error());
    ObjectSecurity record;
    record.owner = std::move(*owner_sid);
    // No list at all grants everyone everything, as a NULL one does.
    record.has_dacl = present && dacl;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        std::expected<AccessEntry, IoError> entry = read_entry(dacl, i);
        if (!entry) return std::unexpected(entry.error());
        record.entries.push_back(std::move(*entry));
    }
    return record;
}

std::expected<ObjectSecurity, IoError> security_of(void* handle) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD status = GetSecurityInfo(handle, SE_FILE_OBJECT,
                                   OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                                   nullptr, nullptr, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) return std::unexpected(os_error(status));
    const LocalMemory descriptor_memory(descriptor);
    return read_descriptor(descriptor);
}

std::expected<std::vector<ObjectSecurity>, IoError> folder_security(const std::string& path) {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return std::unexpected(wide.error());
    bool is_link = false;
    std::expected<ObjectSecurity, IoError> entry =
        security_at(*wide, FILE_FLAG_OPEN_REPARSE_POINT, &is_link);
    if (!entry) return std::unexpected(entry.error());
    std::vector<ObjectSecurity> records{std::move(*entry)};
    if (is_link) {
        std::expected<ObjectSecurity, IoError> target = security_at(*wide, 0, nullptr);
        if (!target) return std::unexpected(target.error());
        records.push_back(std::move(*target));
    }
    return records;
}

std::expected<std::string, IoError> process_user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return std::unexpected(last_os_error());
    const KernelHandle token_handle(token);
    // A TOKEN_USER with the longest SID there can be.
    alignas(TOKEN_USER) unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
        return std::unexpected(last_os_error());
    std::optional<std::string> sid = sid_text(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
    if (!sid) return std::unexpected(os_error(ERROR_INVALID_SID));
    return *sid;
}

std::expected<std::string, IoError> account_name(const std::string& sid) {
    PSID binary = nullptr;
    if (!ConvertStringSidToSidW(to_wide(sid).c_str(), &binary))
        return std::unexpected(last_os_error());
    const LocalMemory binary_memory(binary);
    // Asked first with no buffers, which gives the sizes (each with its
    // terminating zero); a name that grows in between is asked for again.
    std::vector<wchar_t> name, domain;
    DWORD name_size = 0, domain_size = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        name.resize(name_size);
        domain.resize(domain_size);
        SID_NAME_USE use;
        if (LookupAccountSidW(nullptr, binary, name_size ? name.data() : nullptr, &name_size,
                              domain_size ? domain.data() : nullptr, &domain_size, &use)) {
            // Now the counts leave the terminating zero out; the names end there anyway.
            std::string out =
                from_wide(std::wstring_view(name.data(), wcsnlen(name.data(), name.size())));
            std::size_t domain_length = wcsnlen(domain.data(), domain.size());
            if (domain_length > 0)
                out = from_wide(std::wstring_view(domain.data(), domain_length)) + "\\" + out;
            return out;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::unexpected(last_os_error());
    }
    return std::unexpected(IoError::fixed(ErrorKind::Other, "the account's name kept growing"));
}

}  // namespace varnelo::win
