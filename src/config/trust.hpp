#pragma once
// Who may change the configuration. On a PC that several Windows users share,
// a file or folder that another user can change would let that user choose
// the programs every other run starts, an administrator's included. So the
// configuration is trusted only when nobody but the user who runs the tool,
// SYSTEM, Administrators and TrustedInstaller can change it or take it over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/object_security.hpp"

namespace varnelo {

enum class ObjectKind { File, Folder };

/// The principals a configuration may belong to besides the running user.
inline constexpr std::string_view SYSTEM_SID = "S-1-5-18";
inline constexpr std::string_view ADMINISTRATORS_SID = "S-1-5-32-544";
inline constexpr std::string_view TRUSTED_INSTALLER_SID =
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
/// Whom a NULL access list lets in.
inline constexpr std::string_view EVERYONE_SID = "S-1-1-0";
/// OWNER RIGHTS: an entry for it applies to the object's owner.
inline constexpr std::string_view OWNER_RIGHTS_SID = "S-1-3-4";

/// The first principal other than `user` and the system's own accounts that
/// can change the object: its owner first, then the entries that apply to the
/// object itself and may grant (all but the deny entries), in order. Nothing
/// when the object is trusted.
std::optional<std::string> first_untrusted(const ObjectSecurity& security, ObjectKind kind,
                                           std::string_view user);

}  // namespace varnelo
