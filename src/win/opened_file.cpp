#include "win/opened_file.hpp"

#include <windows.h>

#include <optional>
#include <utility>

#include "text/path.hpp"
#include "win/file_handle_steps.hpp"
#include "win/grow_buffer.hpp"
#include "win/open_existing.hpp"
#include "win/os_error.hpp"
#include "win/system_path.hpp"

namespace varnelo::win {
namespace {

constexpr DWORD SET_ASIDE_RIGHTS = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
// GENERIC_READ carries READ_CONTROL already; named, so that who may change the
// file is read on the very handles it is read through.
constexpr DWORD READ_RIGHTS = GENERIC_READ | READ_CONTROL;

// Opens the entry at a path itself: a link as the link, not what it leads to.
// Without backup semantics a folder is refused, as a file's deletion refuses it.
FileHandle open_no_follow(const std::wstring& path, DWORD access) {
    return open_existing(path, access, FILE_FLAG_OPEN_REPARSE_POINT);
}

std::expected<BY_HANDLE_FILE_INFORMATION, IoError> information(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return std::unexpected(last_os_error());
    return info;
}

std::expected<std::wstring, IoError> final_path(HANDLE h) {
    return read_growing([&](wchar_t* buffer, std::size_t size) -> std::size_t {
        return GetFinalPathNameByHandleW(h, buffer, DWORD(size), FILE_NAME_NORMALIZED);
    });
}

// True when the handle holds the very entry that `path` names in its folder.
// A system that cannot open a link as the link hands out what it leads to
// instead; renaming or deleting through such a handle would take a file in
// some other folder, so it is refused.
bool is_entry_itself(const std::wstring& path, HANDLE entry) {
    std::size_t separator = text::last_separator(std::wstring_view(path));
    if (separator == std::wstring::npos) return false;
    FileHandle folder =
        open_existing(path.substr(0, separator), FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    if (!folder) return false;
    std::expected<std::wstring, IoError> folder_path = final_path(folder.get());
    folder.reset();
    std::expected<std::wstring, IoError> entry_path = final_path(entry);
    if (!folder_path || !entry_path) return false;
    std::wstring expected = *folder_path;
    if (!expected.ends_with(L'\\')) expected += L'\\';
    expected += path.substr(separator + 1);
    // Both paths are the system's, so the system's comparison decides: letter
    // case aside by its upper-case table, as the file system compares names
    // (the portable core's rule, text/path.hpp, parts from it on a few letters).
    return CompareStringOrdinal(entry_path->c_str(), int(entry_path->size()), expected.c_str(),
                                int(expected.size()), TRUE) == CSTR_EQUAL;
}

IoError leads_elsewhere() {
    return IoError::fixed(ErrorKind::Other,
                          "the path leads through a link to a file elsewhere, which is left alone");
}

// The entry at a path loses its read-only flag before it is replaced; gives
// the attributes to put back, if any. A folder, or a link this system cannot
// hold as the link, is left as it is.
std::optional<DWORD> clear_read_only(const std::wstring& path) {
    FileHandle h = open_no_follow(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
    if (!h) return std::nullopt;
    std::optional<DWORD> cleared;
    std::expected<BY_HANDLE_FILE_INFORMATION, IoError> info = information(h.get());
    if (info && (info->dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
        is_entry_itself(path, h.get()) &&
        set_file_attributes(h.get(), info->dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY)))
        cleared = info->dwFileAttributes;
    return cleared;  // closed before the rename: a replaced file must not be held open
}

void restore_attributes(const std::wstring& path, DWORD attributes) {
    FileHandle h = open_no_follow(path, FILE_WRITE_ATTRIBUTES);
    if (h) (void)set_file_attributes(h.get(), attributes);
}

}  // namespace

std::expected<OpenedFile, IoError> OpenedFile::open_for_reading(const std::string& path) {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return std::unexpected(wide.error());
    FileHandle entry = open_no_follow(*wide, READ_RIGHTS | SET_ASIDE_RIGHTS);
    // Refused by the file's permissions, or by a program that holds it open
    // without letting others delete it: then it can be read, not moved.
    DWORD refusal = entry ? ERROR_SUCCESS : GetLastError();
    if (refusal == ERROR_ACCESS_DENIED || refusal == ERROR_SHARING_VIOLATION)
        entry = open_no_follow(*wide, READ_RIGHTS);
    if (!entry) return std::unexpected(last_os_error());
    OpenedFile file(*wide, std::move(entry), refusal);
    std::expected<BY_HANDLE_FILE_INFORMATION, IoError> info = information(file.entry_.get());
    if (info && (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::unexpected(os_error(ERROR_ACCESS_DENIED));
    // A link is read through: its content is the file it leads to.
    if (info && (info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        file.content_ = open_existing(*wide, READ_RIGHTS, FILE_ATTRIBUTE_NORMAL);
        if (!file.content_) return std::unexpected(last_os_error());
    }
    return file;
}

std::expected<OpenedFile, IoError> OpenedFile::open_entry(const std::string& path) {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return std::unexpected(wide.error());
    FileHandle entry = open_no_follow(*wide, SET_ASIDE_RIGHTS);
    // The right to change attributes is needed only for a read-only file.
    if (!entry && GetLastError() == ERROR_ACCESS_DENIED)
        entry = open_no_follow(*wide, DELETE | FILE_READ_ATTRIBUTES);
    if (!entry) return std::unexpected(last_os_error());
    OpenedFile file(*wide, std::move(entry), ERROR_SUCCESS);
    // A folder is no file to delete, whatever a system lets a plain open reach.
    std::expected<BY_HANDLE_FILE_INFORMATION, IoError> info = information(file.entry_.get());
    if (info && (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::unexpected(os_error(ERROR_ACCESS_DENIED));
    return file;
}

std::expected<std::string, IoError> OpenedFile::read(std::size_t most) {
    HANDLE h = content_ ? content_.get() : entry_.get();
    std::string bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h, &size) && size.QuadPart > 0)
        bytes.reserve(std::min<std::size_t>(std::size_t(size.QuadPart), most));
    char buffer[65536];
    while (bytes.size() < most) {
        DWORD want = DWORD(std::min<std::size_t>(sizeof buffer, most - bytes.size()));
        DWORD got = 0;
        if (!ReadFile(h, buffer, want, &got, nullptr)) return std::unexpected(last_os_error());
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return bytes;
}

StepOutcome OpenedFile::check_entry_itself() const {
    // Not every system checks a handle's rights on a rename; the refusal
    // met when it was opened stands.
    if (refusal_ != 0) return std::unexpected(os_error(refusal_));
    if (!is_entry_itself(path_, entry_.get())) return std::unexpected(leads_elsewhere());
    return {};
}

StepOutcome OpenedFile::rename_to(const std::string& target) {
    if (StepOutcome usable = check_entry_itself(); !usable) return usable;
    std::expected<std::wstring, IoError> wide = system_path(target);
    if (!wide) return std::unexpected(wide.error());
    std::optional<DWORD> restore = clear_read_only(*wide);
    StepOutcome renamed = rename_by_handle(entry_.get(), *wide, true);
    if (!renamed && restore) restore_attributes(*wide, *restore);
    return renamed;
}

StepOutcome OpenedFile::mark_for_deletion() {
    if (StepOutcome usable = check_entry_itself(); !usable) return usable;
    return delete_by_handle(entry_.get());
}

bool OpenedFile::is_at(const std::string& path) const {
    std::expected<std::wstring, IoError> wide = system_path(path);
    if (!wide) return false;
    FileHandle other =
        open_existing(*wide, 0, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (!other) return false;
    std::expected<BY_HANDLE_FILE_INFORMATION, IoError> there = information(other.get());
    other.reset();
    std::expected<BY_HANDLE_FILE_INFORMATION, IoError> here = information(entry_.get());
    return there && here && there->dwVolumeSerialNumber == here->dwVolumeSerialNumber &&
           there->nFileIndexHigh == here->nFileIndexHigh &&
           there->nFileIndexLow == here->nFileIndexLow;
}

std::expected<std::vector<ObjectSecurity>, IoError> OpenedFile::security() const {
    std::vector<ObjectSecurity> records;
    for (const FileHandle* h : {&entry_, &content_}) {
        if (!*h) continue;
        std::expected<ObjectSecurity, IoError> record = security_of(h->get());
        if (!record) return std::unexpected(record.error());
        // A hard link has no descriptor of its own: the file's says nothing
        // about who gave it this name. The standard information holds the
        // count without the volume's, which costs Wine milliseconds.
        FILE_STANDARD_INFO standard;
        if (!GetFileInformationByHandleEx(h->get(), FileStandardInfo, &standard, sizeof standard))
            return std::unexpected(last_os_error());
        record->names = standard.NumberOfLinks;
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace varnelo::win
