#pragma once
// What a started program looks like in the log, for the tests that check it.

#include <string>

namespace varnelo::test {

/// The debug description of a started program.
inline const std::string STARTED_PROCESS =
    "Child {\n    stdin: None,\n    stdout: None,\n    stderr: None,\n    ..\n}";

/// A debug record as the console log prints it: the header, the message with
/// every further line indented by four spaces, and a line feed.
inline std::string debug_line(const std::string& message) {
    std::string out = "[DEBUG varnelo] ";
    for (char c : message) {
        out += c;
        if (c == '\n') out += "    ";
    }
    return out + "\n";
}

}  // namespace varnelo::test
