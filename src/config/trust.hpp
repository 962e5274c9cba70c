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

/// ACE types and flags, and the rights that change an object or take it over.
inline constexpr std::uint8_t ACE_ALLOWED = 0x0;
inline constexpr std::uint8_t ACE_DENIED = 0x1;
inline constexpr std::uint8_t ACE_ALLOWED_OBJECT = 0x5;
inline constexpr std::uint8_t ACE_ALLOWED_CALLBACK = 0x9;
inline constexpr std::uint8_t ACE_ALLOWED_CALLBACK_OBJECT = 0xB;
inline constexpr std::uint8_t ACE_INHERIT_ONLY = 0x08;
inline constexpr std::uint32_t RIGHT_WRITE_DATA = 0x2;   ///< on a folder: add a file
inline constexpr std::uint32_t RIGHT_APPEND_DATA = 0x4;  ///< on a folder: add a folder
inline constexpr std::uint32_t RIGHT_DELETE_CHILD = 0x40;
inline constexpr std::uint32_t RIGHT_WRITE_DAC = 0x40000;
inline constexpr std::uint32_t RIGHT_WRITE_OWNER = 0x80000;
inline constexpr std::uint32_t RIGHT_GENERIC_ALL = 0x10000000;
inline constexpr std::uint32_t RIGHT_GENERIC_WRITE = 0x40000000;

/// The first principal other than `user` and the system's own accounts that
/// can change the object: its owner first, then the allow entries that apply
/// to the object itself, in order. Nothing when the object is trusted.
std::optional<std::string> first_untrusted(const ObjectSecurity& security, ObjectKind kind,
                                           std::string_view user);

}  // namespace varnelo
