#pragma once
// The parsed command line.

namespace varnelo {

/// The three switches of the command line.
struct Args {
    bool debug = false;
    bool reset = false;
    bool config = false;

    bool operator==(const Args&) const = default;
};

}  // namespace varnelo
