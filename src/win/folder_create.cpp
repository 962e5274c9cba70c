#include "win/folder_create.hpp"

#include <windows.h>

#include "text/path.hpp"
#include "win/os_error.hpp"
#include "win/system_path.hpp"

namespace varnelo::win {
namespace {

bool is_folder(const std::wstring& path) {
    DWORD attrs = GetFileAttributesW(path.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

StepOutcome create(std::wstring path, int depth) {
    while (path.size() > 1 && text::is_separator(path.back())) path.pop_back();
    if (path.empty() || text::is_bare_drive(std::wstring_view(path)) || is_folder(path)) return {};
    if (CreateDirectoryW(path.c_str(), nullptr)) return {};
    DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS && is_folder(path)) return {};
    if (code != ERROR_PATH_NOT_FOUND || depth > 256) return std::unexpected(os_error(code));
    std::size_t cut = text::last_separator(std::wstring_view(path));
    if (cut == std::wstring::npos || cut == 0) return std::unexpected(os_error(code));
    if (StepOutcome parent = create(path.substr(0, cut), depth + 1); !parent) return parent;
    if (CreateDirectoryW(path.c_str(), nullptr)) return {};
    code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS && is_folder(path)) return {};
    return std::unexpected(os_error(code));
}

}  // namespace

StepOutcome create_folder_and_parents(const std::string& path) {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return std::unexpected(wide.error());
    return create(*wide, 0);
}

}  // namespace varnelo::win
