#pragma once
// The information class and flags of the newer deletion, by the values
// Windows gives them. The system's headers declare them only for builds aimed
// at Windows 10 and later, and this program runs from Windows 7 on;
// file_disposition.cpp checks each against the headers' own.

#include <cstdint>

namespace varnelo::win {

/// FileDispositionInfoEx, from Windows 10 1607 on.
inline constexpr int DISPOSITION_INFO_EX = 21;
inline constexpr std::uint32_t DISPOSITION_DELETE = 0x1;
inline constexpr std::uint32_t DISPOSITION_POSIX_SEMANTICS = 0x2;
/// From Windows 10 1809 on.
inline constexpr std::uint32_t DISPOSITION_IGNORE_READONLY_ATTRIBUTE = 0x10;

/// The structure the class takes: its flags alone.
struct DispositionInfoEx {
    std::uint32_t flags;
};

}  // namespace varnelo::win
