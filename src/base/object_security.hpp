#pragma once
// Who owns a file or folder and who may do what to it, as the system's
// security descriptor says: read by the Win32 layer, judged by the
// configuration's trust rule.

#include <cstdint>
#include <string>
#include <vector>

namespace varnelo {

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

    bool operator==(const ObjectSecurity&) const = default;
};

}  // namespace varnelo
