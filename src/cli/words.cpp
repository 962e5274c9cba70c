#include "cli/words.hpp"

#include "cli/version.hpp"
#include "text/path.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

// The program word has rules of its own: quotes only toggle and backslashes
// are plain characters, so "C:\dir\" keeps its trailing backslash.
std::u16string program_word(std::u16string_view line, std::size_t& pos) {
    std::u16string word;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        char16_t c = line[pos];
        if (c == u'"') {
            quoted = !quoted;
        } else if (is_blank(c) && !quoted) {
            break;
        } else {
            word.push_back(c);
        }
    }
    return word;
}

std::u16string argument_word(std::u16string_view line, std::size_t& pos) {
    std::u16string word;
    bool quoted = false;
    while (pos < line.size()) {
        char16_t c = line[pos];
        if (is_blank(c) && !quoted) break;
        if (c == u'\\') {
            std::size_t run_end = line.find_first_not_of(u'\\', pos);
            if (run_end == std::u16string_view::npos) run_end = line.size();
            std::size_t run = run_end - pos;
            if (run_end < line.size() && line[run_end] == u'"') {
                // Before a quote, pairs give backslashes and an odd one escapes it.
                word.append(run / 2, u'\\');
                if (run % 2 == 1) {
                    word.push_back(u'"');
                    pos = run_end + 1;
                } else {
                    pos = run_end;
                }
            } else {
                word.append(run, u'\\');
                pos = run_end;
            }
            continue;
        }
        if (c == u'"') {
            if (quoted && pos + 1 < line.size() && line[pos + 1] == u'"') {
                word.push_back(u'"');
                pos += 2;
            } else {
                quoted = !quoted;
                ++pos;
            }
            continue;
        }
        word.push_back(c);
        ++pos;
    }
    return word;
}

}  // namespace

std::vector<std::u16string> split_command_line(std::u16string_view line,
                                               std::u16string_view own_path) {
    if (line.empty()) return {std::u16string(own_path)};
    std::vector<std::u16string> words;
    std::size_t pos = 0;
    words.push_back(program_word(line, pos));
    for (;;) {
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        if (pos == line.size()) break;
        words.push_back(argument_word(line, pos));
    }
    return words;
}

std::string invocation_name(std::u16string_view program_word) {
    std::u16string_view path = program_word;
    // A drive prefix ("C:name.exe") is not part of the name.
    if (text::has_drive_prefix(path)) path.remove_prefix(2);
    // The last component that names something: trailing separators and "."
    // are skipped as a path reader would; ".." names no file.
    std::u16string_view last;
    while (!path.empty()) {
        std::size_t sep = text::last_separator(path);
        std::u16string_view part = sep == std::u16string_view::npos ? path : path.substr(sep + 1);
        path = sep == std::u16string_view::npos ? std::u16string_view() : path.substr(0, sep);
        if (part.empty() || part == u".") continue;
        last = part;
        break;
    }
    if (last.empty() || last == u"..") return std::string(COMMAND_NAME);
    std::optional<std::string> name = text::utf16_to_utf8(last);
    return name ? *name : std::string(COMMAND_NAME);
}

}  // namespace varnelo
