#include "config/trust.hpp"

namespace varnelo {
namespace {

// A user whose SID could not be read is nobody's match.
bool is_trusted(std::string_view sid, std::string_view user) {
    return (!user.empty() && sid == user) || sid == SYSTEM_SID || sid == ADMINISTRATORS_SID ||
           sid == TRUSTED_INSTALLER_SID;
}

// Deny entries only take away. Every other entry may grant: a conditional
// (callback) or object entry as much as a plain one, and an entry of a kind
// not named here is not taken to grant nothing.
bool only_denies(std::uint8_t type) {
    return type == ACE_DENIED || type == ACE_DENIED_OBJECT || type == ACE_DENIED_CALLBACK ||
           type == ACE_DENIED_CALLBACK_OBJECT;
}

// Creating entries in a folder does not count: whatever someone else creates
// is theirs and fails the owner rule when it is read.
std::uint32_t changing_rights(ObjectKind kind) {
    const std::uint32_t both = RIGHT_WRITE_DAC | RIGHT_WRITE_OWNER | RIGHT_GENERIC_ALL;
    if (kind == ObjectKind::Folder) return both | RIGHT_DELETE_CHILD;
    return both | RIGHT_WRITE_DATA | RIGHT_APPEND_DATA | RIGHT_GENERIC_WRITE;
}

}  // namespace

std::optional<std::string> first_untrusted(const ObjectSecurity& security, ObjectKind kind,
                                           std::string_view user) {
    // The owner may always rewrite the access list, whatever it says.
    if (!is_trusted(security.owner, user)) return security.owner;
    if (!security.has_dacl) return std::string(EVERYONE_SID);
    for (const AccessEntry& entry : security.entries) {
        if (only_denies(entry.type) || (entry.flags & ACE_INHERIT_ONLY)) continue;
        // OWNER RIGHTS stands for the owner, who has passed above.
        if (entry.sid == OWNER_RIGHTS_SID) continue;
        if ((entry.mask & changing_rights(kind)) && !is_trusted(entry.sid, user)) return entry.sid;
    }
    return std::nullopt;
}

}  // namespace varnelo
