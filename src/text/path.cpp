#include "text/path.hpp"

namespace varnelo::text {

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    bool ends_in_separator = !folder.empty() && is_separator(folder.back());
    if (!ends_in_separator && !is_bare_drive(folder)) path += '\\';
    path += name;
    return path;
}

std::string parent_folder(std::string_view path) {
    std::size_t last = last_separator(path);
    if (last == std::string_view::npos) return {};
    return std::string(path.substr(0, last + 1));
}

}  // namespace varnelo::text
