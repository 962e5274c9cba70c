#include "win/security_info.hpp"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstring>
#include <cwchar>

#include "win/os_error.hpp"
#include "win/system_path.hpp"
#include "win/unique_handle.hpp"
#include "win/wide.hpp"

namespace varnelo::win {
namespace {

std::string sid_text(PSID sid) {
    LPWSTR text = nullptr;
    if (!sid || !IsValidSid(sid) || !ConvertSidToStringSidW(sid, &text)) return {};
    const LocalMemory memory(text);
    return from_wide(text);
}

// Where an entry's SID starts: after the mask, and in an object entry also
// after its flags and the object types those flags say are present.
PSID entry_sid(ACE_HEADER* header) {
    auto* bytes = reinterpret_cast<unsigned char*>(header);
    if (header->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE ||
        header->AceType == ACCESS_DENIED_OBJECT_ACE_TYPE ||
        header->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE ||
        header->AceType == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE) {
        DWORD flags;
        std::memcpy(&flags, bytes + sizeof(ACE_HEADER) + sizeof(ACCESS_MASK), sizeof flags);
        std::size_t at = sizeof(ACE_HEADER) + sizeof(ACCESS_MASK) + sizeof(DWORD);
        if (flags & ACE_OBJECT_TYPE_PRESENT) at += sizeof(GUID);
        if (flags & ACE_INHERITED_OBJECT_TYPE_PRESENT) at += sizeof(GUID);
        return bytes + at;
    }
    return bytes + sizeof(ACE_HEADER) + sizeof(ACCESS_MASK);
}

FileHandle open_for_security(const std::wstring& path, DWORD flags) {
    return FileHandle(CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

// The descriptor of what one open of the path holds, and whether it is a link.
std::expected<ObjectSecurity, IoError> security_at(const std::wstring& path, DWORD flags,
                                                   bool* is_link) {
    FileHandle h = open_for_security(path, flags);
    if (!h) return std::unexpected(last_os_error());
    std::expected<ObjectSecurity, IoError> record = security_of(h.get());
    // Only the attributes: the fuller file information also asks for the
    // volume's, which costs Wine milliseconds.
    FILE_ATTRIBUTE_TAG_INFO info;
    if (is_link)
        *is_link =
            GetFileInformationByHandleEx(h.get(), FileAttributeTagInfo, &info, sizeof info) &&
            (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    return record;
}

}  // namespace

std::expected<ObjectSecurity, IoError> security_of(void* handle) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD status = GetSecurityInfo(handle, SE_FILE_OBJECT,
                                   OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                   nullptr, &dacl, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) return std::unexpected(os_error(status));
    const LocalMemory descriptor_memory(descriptor);  // owner and dacl point into it
    ObjectSecurity record;
    record.owner = sid_text(owner);
    record.has_dacl = dacl != nullptr;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        auto* header = static_cast<ACE_HEADER*>(ace);
        AccessEntry entry;
        entry.type = header->AceType;
        entry.flags = header->AceFlags;
        // Every kind of entry keeps its mask right after the header.
        std::memcpy(&entry.mask, static_cast<unsigned char*>(ace) + sizeof(ACE_HEADER),
                    sizeof entry.mask);
        entry.sid = sid_text(entry_sid(header));
        record.entries.push_back(std::move(entry));
    }
    // An object without an owner cannot be told to be anyone's.
    if (record.owner.empty())
        return std::unexpected(IoError::fixed(ErrorKind::Other, "the object has no owner"));
    return record;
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
    std::string sid = sid_text(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
    if (sid.empty()) return std::unexpected(os_error(ERROR_INVALID_SID));
    return sid;
}

std::expected<std::string, IoError> account_name(const std::string& sid) {
    PSID binary = nullptr;
    if (!ConvertStringSidToSidW(to_wide(sid).c_str(), &binary))
        return std::unexpected(last_os_error());
    const LocalMemory binary_memory(binary);
    wchar_t name[256], domain[256];
    DWORD name_size = 256, domain_size = 256;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, binary, name, &name_size, domain, &domain_size, &use))
        return std::unexpected(last_os_error());
    // The counts leave the terminating zero out; the names end there anyway.
    std::string out = from_wide(std::wstring_view(name, wcsnlen(name, name_size)));
    std::size_t domain_length = wcsnlen(domain, domain_size);
    if (domain_length > 0) out = from_wide(std::wstring_view(domain, domain_length)) + "\\" + out;
    return out;
}

}  // namespace varnelo::win
