#pragma once
// Who owns a file or folder and who may do what to it, as the system's
// security descriptor says: read by the Win32 layer, judged by the
// configuration's trust rule. The numbers are the system's own, named here so
// that the portable core can use them; src/win/security_info.cpp checks each
// against <windows.h>.

#include <cstdint>
#include <string>
#include <vector>

namespace varnelo {

/// ACE types: the allowing and denying entries, plain, object (with GUIDs
/// before the SID), conditional (callback) and both.
inline constexpr std::uint8_t ACE_ALLOWED = 0x0;
inline constexpr std::uint8_t ACE_DENIED = 0x1;
inline constexpr std::uint8_t ACE_ALLOWED_OBJECT = 0x5;
inline constexpr std::uint8_t ACE_DENIED_OBJECT = 0x6;
inline constexpr std::uint8_t ACE_ALLOWED_CALLBACK = 0x9;
inline constexpr std::uint8_t ACE_DENIED_CALLBACK = 0xA;
inline constexpr std::uint8_t ACE_ALLOWED_CALLBACK_OBJECT = 0xB;
inline constexpr std::uint8_t ACE_DENIED_CALLBACK_OBJECT = 0xC;

/// ACE header flag: the entry is only handed down, it does not apply here.
inline constexpr std::uint8_t ACE_INHERIT_ONLY = 0x08;

/// The rights that change an object or take it over.
inline constexpr std::uint32_t RIGHT_WRITE_DATA = 0x2;   ///< on a folder: add a file
inline constexpr std::uint32_t RIGHT_APPEND_DATA = 0x4;  ///< on a folder: add a folder
inline constexpr std::uint32_t RIGHT_DELETE_CHILD = 0x40;
inline constexpr std::uint32_t RIGHT_WRITE_DAC = 0x40000;
inline constexpr std::uint32_t RIGHT_WRITE_OWNER = 0x80000;
inline constexpr std::uint32_t RIGHT_GENERIC_ALL = 0x10000000;
inline constexpr std::uint32_t RIGHT_GENERIC_WRITE = 0x40000000;

/// One entry of an access list, as the system stores it.
struct AccessEntry {
    std::uint8_t type = 0;   ///< ACE type: 0 allows, 1 denies, ...
    std::uint8_t flags = 0;  ///< ACE header flags (inheritance)
    std::uint32_t mask = 0;  ///< access rights
    std::string sid;         ///< the principal, as a SID string

    bool operator==(const AccessEntry&) const = default;
};

/// The owner and access list of a file or folder.
struct ObjectSecurity {
    std::string owner;     ///< SID string
    bool has_dacl = true;  ///< false: a NULL access list, which grants everyone everything
    std::vector<AccessEntry> entries;
    /// How many names (hard links) the file has; read for a file that is
    /// read, and 1 for a folder, which cannot have more.
    std::uint32_t names = 1;

    bool operator==(const ObjectSecurity&) const = default;
};

}  // namespace varnelo
