#pragma once
// The command line as words, and the program name shown in usage lines.

#include <string>
#include <string_view>
#include <vector>

namespace varnelo {

/// Splits a raw command line into words the way the Microsoft C runtime
/// builds argv; an empty line gives `own_path` as the only word.
std::vector<std::u16string> split_command_line(std::u16string_view line,
                                               std::u16string_view own_path);

/// The final path component of the program word, or "varnelo" when it has
/// none that is valid text.
std::string invocation_name(std::u16string_view program_word);

}  // namespace varnelo
