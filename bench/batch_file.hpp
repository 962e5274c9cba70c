#pragma once
// The way a site without the tool finds the newest NC program: a batch file.

namespace varnelo::bench {

/// Sorts the folder given as its argument newest first with dir and prints the
/// first name whose extension is accepted.
extern const char NEWEST_BATCH[];

}  // namespace varnelo::bench
