#pragma once
// A started program as the tests see it: its description in the log, and a
// starter that plays back prepared results in place of starting anything.

#include <deque>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/io_error.hpp"
#include "base/started_process.hpp"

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

/// A starter that plays back prepared results, one per call, and notes what
/// it was asked to start; pass it as std::ref(starter).
struct ScriptedStarter {
    std::deque<std::expected<StartedProcess, IoError>> results;
    std::vector<std::pair<std::string, std::string>> calls;

    std::expected<StartedProcess, IoError> operator()(std::string_view program,
                                                      std::string_view argument) {
        calls.emplace_back(program, argument);
        // A call beyond the script fails, and the calls show it.
        if (results.empty()) return std::unexpected(IoError::fixed(ErrorKind::Other, "unscripted"));
        auto r = results.front();
        results.pop_front();
        return r;
    }
};

}  // namespace varnelo::test
