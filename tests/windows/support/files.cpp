/*
 * File helpers for the tests, built on file_basics. They make fresh folders under the temporary
 * folder's varnelo-tests and quote paths for a config.yml. They also set last-write times, clear
 * the machine-wide configuration folder and find a drive other than C:. fresh_dir_of_this_test
 * names its folder after the running gtest test, and folder_on_another_drive prefers the drive
 * test_root() lies on.
 */
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "support/process.hpp"
#include "win/wide.hpp"

namespace fs = std::filesystem;

namespace varnelo::test {

std::wstring fresh_temp_dir(const std::wstring& name) {
    wchar_t tmp[MAX_PATH + 1];
    // GetTempPathW's result ends in a backslash, so the name is appended directly.
    GetTempPathW(MAX_PATH + 1, tmp);
    std::wstring dir = std::wstring(tmp) + L"varnelo-tests\\" + name;
    // Removing first means files left by an earlier run never show up in this one.
    remove_tree(dir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

std::wstring fresh_dir_of_this_test(const std::wstring& prefix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test, current_test_info is null, so a fixed name is used.
    return fresh_temp_dir(prefix + win::to_wide(info ? info->name() : "outside-a-test"));
}

std::string yaml_quoted(const std::wstring& text) {
    std::string out = "'";
    // Doubling a quote is the only escape a YAML single-quoted scalar has; e.g. C:\it's becomes
    // 'C:\it''s', with backslashes kept as they are.
    for (char c : win::from_wide(text)) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

bool path_exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void set_write_time(const std::wstring& path, long long ticks) {
    HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    // The 64-bit count is split into FILETIME's low and high halves.
    FILETIME ft{DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)};
    SetFileTime(f, nullptr, nullptr, &ft);
    CloseHandle(f);
}

void clean_config_dir() {
    remove_tree(CONFIG_DIR_W);
    // Only when empty: on a real machine the vendor's folder may hold more.
    RemoveDirectoryW(VENDOR_DIR_W.c_str());
}

std::optional<std::wstring> folder_on_another_drive() {
    auto usable = [](const std::wstring& root) {
        if (root.size() < 3 || root[1] != L':' || _wcsnicmp(root.c_str(), L"C:", 2) == 0)
            return false;
        UINT type = GetDriveTypeW(root.c_str());
        return (type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_RAMDISK) &&
               GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    std::wstring own = test_root().substr(0, 3);
    if (usable(own)) return own;
    wchar_t drives[512];
    DWORD length = GetLogicalDriveStringsW(511, drives);
    // A length of zero, or one that did not fit the buffer, means the call failed, and then no
    // drive is scanned.
    for (const wchar_t* d = drives; length && length < 512 && *d; d += wcslen(d) + 1)
        if (usable(d)) return std::wstring(d);
    return std::nullopt;
}

}  // namespace varnelo::test
