#pragma once
// The accounts of the tests' own model PC and the ones Windows knows
// everywhere, by the SIDs as Windows prints them (never through the names
// under test); rights and entry flags by Windows' numbers; the entries a
// file or folder of the running user carries. The core tests of who may
// change the configuration and the Windows tests of descriptors share them.

#include <cstdint>
#include <string>
#include <vector>

#include "base/object_security.hpp"

namespace varnelo::test {

// The model PC's users: the one who runs the tool, and another one.
inline const std::string ME = "S-1-5-21-1-1-1-1001";
inline const std::string ALICE = "S-1-5-21-1-1-1-1002";

// The accounts and groups every Windows has.
inline const std::string SYSTEM = "S-1-5-18";
inline const std::string ADMINS = "S-1-5-32-544";
inline const std::string USERS = "S-1-5-32-545";
inline const std::string EVERYONE = "S-1-1-0";
inline const std::string CREATOR_OWNER = "S-1-3-0";
inline const std::string OWNER_RIGHTS = "S-1-3-4";
inline const std::string INSTALLER =
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// Rights as icacls and Wine show them.
inline constexpr std::uint32_t FULL = 0x1f01ff;
inline constexpr std::uint32_t READ_EXECUTE = 0x1200a9;  // also what Wine gives Everyone

// An entry's flags: object and container inherit, inherit only, inherited.
inline constexpr std::uint8_t OI = 0x1, CI = 0x2, IO = 0x8, INHERITED = 0x10;

/// An allow entry (ACCESS_ALLOWED_ACE_TYPE, 0).
inline AccessEntry allow(const std::string& sid, std::uint32_t mask, std::uint8_t flags = 0) {
    return {0x0, flags, mask, sid};
}

/// The usual entries of a file or folder of the running user's own: SYSTEM
/// and the user in full, Everyone to read.
inline std::vector<AccessEntry> usual_entries() {
    return {allow(SYSTEM, FULL), allow(ME, FULL), allow(EVERYONE, READ_EXECUTE)};
}

/// A file or folder of the running user's own.
inline ObjectSecurity mine() { return {ME, true, usual_entries()}; }

/// Alice's security: the same entries, Alice the owner.
inline ObjectSecurity alices() { return {ALICE, true, usual_entries()}; }

}  // namespace varnelo::test
