#include "process/native_system_folder.hpp"

#include <cstddef>
#include <optional>

#include "text/path.hpp"

namespace varnelo {

std::string native_path(std::string_view path, std::string_view system_folder,
                        std::string_view native_folder) {
    std::string_view folder = system_folder;
    while (!folder.empty() && text::is_separator(folder.back())) folder.remove_suffix(1);
    if (native_folder.empty() || folder.empty()) return std::string(path);
    std::optional<std::size_t> inside = text::path_name_prefix(path, folder);
    if (!inside) return std::string(path);
    // "C:\Windows\System32x" is another folder.
    if (*inside < path.size() && !text::is_separator(path[*inside])) return std::string(path);
    return std::string(native_folder) + std::string(path.substr(*inside));
}

std::string sysnative_folder(bool wow64, std::string_view windows_folder) {
    if (!wow64 || windows_folder.empty()) return {};
    return text::join_path(windows_folder, "Sysnative");
}

}  // namespace varnelo
