/*
 * Reads and writes whole files through CreateFileW and removes trees through std::filesystem,
 * swallowing every error code. remove_tree and read_file report success only through their return,
 * and write_file reports nothing.
 */
#include "support/file_basics.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace varnelo::test {

bool remove_tree(const std::wstring& path) {
    std::error_code ec;
    // Read-only files would stop remove_all; clear the flag first.
    if (fs::is_directory(path, ec))
        for (const auto& e : fs::recursive_directory_iterator(path, ec))
            SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    // The root may itself be read-only, and the recursion does not visit it.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(path, ec);
    // Success is judged by the path being gone, not by remove_all's error code, so an absent path
    // counts as removed.
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::string read_file(const std::wstring& path, bool* ok) {
    std::string bytes;
    // Sharing write access lets it read a file that another process still has open for writing.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ok) *ok = f != INVALID_HANDLE_VALUE;
    if (f == INVALID_HANDLE_VALUE) return bytes;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(f);
    return bytes;
}

void write_file(const std::wstring& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // CREATE_ALWAYS truncates an existing file; share mode 0 keeps others out until the handle is
    // closed.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD done = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &done, nullptr);
    CloseHandle(f);
}

}  // namespace varnelo::test
