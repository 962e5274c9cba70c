#pragma once
// The floor: the least a program can do for the same answer as discovery.

#include <optional>
#include <string>

namespace varnelo::bench {

/// One listing, one attribute query per entry, keep the newest accepted file
/// by the listing's time; its name, or nothing.
std::optional<std::wstring> floor_newest(const std::wstring& dir);

}  // namespace varnelo::bench
