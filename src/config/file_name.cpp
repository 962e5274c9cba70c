#include "config/file_name.hpp"

#include <vector>

#include "text/path.hpp"

namespace varnelo {
namespace {

using text::is_separator;

struct SplitPath {
    std::string root;  // "C:" or "\\server\share"; empty when the path has neither
    std::vector<std::string_view> parts;
};

std::vector<std::string_view> split_parts(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_separator(s[i])) ++i;
        std::size_t from = i;
        while (i < s.size() && !is_separator(s[i])) ++i;
        if (i > from) parts.push_back(s.substr(from, i - from));
    }
    return parts;
}

SplitPath split_path(std::string_view path) {
    SplitPath out;
    if (text::has_drive_prefix(path)) {
        out.root = path.substr(0, 2);
        out.parts = split_parts(path.substr(2));
    } else if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        std::vector<std::string_view> all = split_parts(path);
        if (all.size() < 2) return out;
        out.root = "\\\\" + std::string(all[0]) + "\\" + std::string(all[1]);
        out.parts.assign(all.begin() + 2, all.end());
    }
    return out;
}

}  // namespace

std::string file_name_in_messages(std::string_view file_path, std::string_view current_folder) {
    SplitPath file = split_path(file_path);
    SplitPath cwd = split_path(current_folder);
    if (file.root.empty() || cwd.root.empty() || !text::same_path_name(file.root, cwd.root))
        return std::string(file_path);

    std::size_t shared = 0;
    while (shared < file.parts.size() && shared < cwd.parts.size() &&
           text::same_path_name(file.parts[shared], cwd.parts[shared]))
        ++shared;
    // The current folder is the file itself, or lies inside it: no sensible
    // relative name.
    if (shared == file.parts.size()) return std::string(file_path);

    std::string out;
    for (std::size_t i = shared; i < cwd.parts.size(); ++i) out += "..\\";
    for (std::size_t i = shared; i < file.parts.size(); ++i) {
        if (i > shared) out += '\\';
        out += file.parts[i];
    }
    return out;
}

}  // namespace varnelo
