#pragma once
// What the check of who may change the configuration costs a whole run.

#include <optional>
#include <string>

namespace varnelo::bench {

/// The check's cost: its first pass in this process (which also reads the
/// process's user) and the median of many passes after it, milliseconds.
struct TrustCheckCost {
    double first = 0, median = 0;
    int passes = 0;
    bool trusted = false;
};

/// Times the check on the configuration file in place, as a load makes it;
/// nothing when the file cannot be opened.
std::optional<TrustCheckCost> measure_trust_check(int passes);

}  // namespace varnelo::bench
