#include "win/file_write.hpp"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "win/file_handle_steps.hpp"
#include "win/os_error.hpp"
#include "win/system_path.hpp"

namespace varnelo::win {

std::expected<FileForWriting, IoError> FileForWriting::create_new(const std::string& path) {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return std::unexpected(wide.error());
    // Never through a link, and never over a file that is there after all
    // (one whose attributes could not be read, or one another program has
    // just saved): only a new file is written. DELETE lets it be renamed or
    // deleted through this handle, as the very file that was written.
    FileHandle h(CreateFileW(wide->c_str(), GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h) return std::unexpected(last_os_error());
    return FileForWriting(std::move(h));
}

std::expected<std::size_t, IoError> FileForWriting::write_once(std::string_view bytes) {
    DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle_.get(), bytes.data(), chunk, &written, nullptr))
        return std::unexpected(last_os_error());
    return std::size_t(written);
}

StepOutcome FileForWriting::flush() {
    if (!FlushFileBuffers(handle_.get())) return std::unexpected(last_os_error());
    return {};
}

StepOutcome FileForWriting::rename_without_replacing(const std::string& target) {
    std::expected<std::wstring, IoError> wide = system_path(target);
    if (!wide) return std::unexpected(wide.error());
    return rename_by_handle(handle_.get(), *wide, false);
}

StepOutcome FileForWriting::mark_for_deletion() { return delete_by_handle(handle_.get()); }

}  // namespace varnelo::win
