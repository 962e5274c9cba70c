#pragma once
// Random bits from the system, for a name that no one can foresee.

#include <cstdint>

namespace varnelo::win {

/// 64 bits from the system's random number generator; where it gives none,
/// the process id and the time, which still differ from any other run's.
std::uint64_t random_bits();

}  // namespace varnelo::win
