#include "win/opened_file.hpp"

#include <windows.h>

#include <cstring>
#include <utility>
#include <vector>

#include "win/os_error.hpp"
#include "win/system_path.hpp"

namespace varnelo::win {
namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::optional<BY_HANDLE_FILE_INFORMATION> information(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return std::nullopt;
    return info;
}

bool set_attributes(HANDLE h, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // zero times mean "leave unchanged"
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic) != 0;
}

// Clears a path's read-only flag; gives the attributes to put back, if any.
std::optional<DWORD> clear_read_only(const std::wstring& path) {
    DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_READONLY) ||
        (attrs & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    if (!SetFileAttributesW(path.c_str(), attrs & ~DWORD(FILE_ATTRIBUTE_READONLY)))
        return std::nullopt;
    return attrs;
}

}  // namespace

std::expected<OpenedFile, IoError> OpenedFile::open_for_reading(const std::string& path) {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return std::unexpected(wide.error());
    HANDLE h = CreateFileW(wide->c_str(), GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES, SHARE_ALL,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Refused by the file's permissions, or by a program that holds it open
    // without letting others delete it: then it can be read, not moved.
    DWORD refusal = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (refusal == ERROR_ACCESS_DENIED || refusal == ERROR_SHARING_VIOLATION)
        h = CreateFileW(wide->c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_os_error());
    return OpenedFile(h, refusal);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), refusal_(other.refusal_) {}

OpenedFile::~OpenedFile() {
    if (handle_) CloseHandle(handle_);
}

std::expected<std::string, IoError> OpenedFile::read(std::size_t most) {
    std::string bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(handle_, &size) && size.QuadPart > 0)
        bytes.reserve(std::min<std::size_t>(std::size_t(size.QuadPart), most));
    char buffer[65536];
    while (bytes.size() < most) {
        DWORD want = DWORD(std::min<std::size_t>(sizeof buffer, most - bytes.size()));
        DWORD got = 0;
        if (!ReadFile(handle_, buffer, want, &got, nullptr))
            return std::unexpected(last_os_error());
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return bytes;
}

StepOutcome OpenedFile::rename_to(const std::string& target) {
    // Not every system checks a handle's rights on a rename; the refusal
    // met when it was opened stands.
    if (refusal_ != 0) return std::unexpected(os_error(refusal_));
    std::expected<std::wstring, IoError> wide = system_path(target);
    if (!wide) return std::unexpected(wide.error());
    // The rename takes a name in the system's own form: \??\ and the full path.
    std::wstring name = L"\\??\\" + *wide;
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = DWORD(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), name.size() * sizeof(wchar_t));

    std::optional<DWORD> restore = clear_read_only(*wide);
    if (SetFileInformationByHandle(handle_, FileRenameInfo, info, DWORD(buffer.size()))) return {};
    IoError error = last_os_error();
    if (restore) SetFileAttributesW(wide->c_str(), *restore);
    return std::unexpected(error);
}

StepOutcome OpenedFile::mark_for_deletion() {
    if (refusal_ != 0) return std::unexpected(os_error(refusal_));
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition))
        return {};
    IoError error = last_os_error();
    std::optional<BY_HANDLE_FILE_INFORMATION> info = information(handle_);
    if (!info || !(info->dwFileAttributes & FILE_ATTRIBUTE_READONLY)) return std::unexpected(error);
    // A read-only file refuses deletion until it loses the flag.
    DWORD attrs = info->dwFileAttributes;
    if (!set_attributes(handle_, attrs & ~DWORD(FILE_ATTRIBUTE_READONLY)))
        return std::unexpected(error);
    if (SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition))
        return {};
    error = last_os_error();
    set_attributes(handle_, attrs);
    return std::unexpected(error);
}

bool OpenedFile::is_at(const std::string& path) const {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return false;
    HANDLE other = CreateFileW(wide->c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (other == INVALID_HANDLE_VALUE) return false;
    std::optional<BY_HANDLE_FILE_INFORMATION> there = information(other);
    CloseHandle(other);
    std::optional<BY_HANDLE_FILE_INFORMATION> here = information(handle_);
    return there && here && there->dwVolumeSerialNumber == here->dwVolumeSerialNumber &&
           there->nFileIndexHigh == here->nFileIndexHigh &&
           there->nFileIndexLow == here->nFileIndexLow;
}

}  // namespace varnelo::win
