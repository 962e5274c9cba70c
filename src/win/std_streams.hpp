#pragma once
// The standard handles as the run driver uses them.

#include <string_view>

namespace varnelo::win {

/// Blocks until one byte of standard input arrives, the input ends or fails;
/// an invalid handle counts as end of input. On a console, the rest of the
/// line typed and anything typed after it are then discarded, so that none
/// of it reaches the shell the tool was started from; pipes and files keep it.
void wait_for_one_byte_of_input();

/// Writes UTF-8 text to standard error in one piece; a failure is ignored.
void write_stderr(std::string_view text);

}  // namespace varnelo::win
