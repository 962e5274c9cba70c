#pragma once
// Reading what the stand-in editor wrote: for each start, "cmdline=" and its
// raw command line, "argc=" and the count, one "argv=" line per argument,
// backslash, CR and LF escaped with a backslash. Only whole lines count: a
// start still writing has not reported yet.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnelo::test {

/// The last start the log records.
struct StandinRecord {
    int runs = 0;  ///< how many starts the log holds
    std::string command_line;
    std::optional<std::size_t> argc;
    std::vector<std::string> argv;

    /// The count was written and every argument it counts came after it.
    bool complete() const { return argc && argv.size() == *argc; }
};

inline std::string standin_unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

inline StandinRecord read_standin_log(std::string_view text) {
    StandinRecord record;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) break;
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.starts_with("cmdline=")) {
            ++record.runs;
            record.command_line = standin_unescape(line.substr(8));
            record.argc.reset();
            record.argv.clear();
        } else if (line.starts_with("argc=")) {
            record.argc = std::stoul(std::string(line.substr(5)));
        } else if (line.starts_with("argv=")) {
            record.argv.push_back(standin_unescape(line.substr(5)));
        }
    }
    return record;
}

}  // namespace varnelo::test
