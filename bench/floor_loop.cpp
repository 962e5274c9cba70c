/*
 * Finds the newest file in one folder whose extension is one of ACCEPTED, letter case ignored,
 * from a single directory listing plus one attribute query per entry to drop subfolders. Ranking
 * uses the last-write time the listing itself reports, and the name alone is returned.
 */
#include "floor_loop.hpp"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <cwctype>

#include "folder_plan.hpp"

namespace varnelo::bench {

std::optional<std::wstring> floor_newest(const std::wstring& dir) {
    WIN32_FIND_DATAW data;
    std::wstring prefix = dir + L"\\";
    HANDLE h = FindFirstFileExW((prefix + L"*").c_str(), FindExInfoBasic, &data,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::wstring> best;
    std::uint64_t best_time = 0;
    std::wstring path;
    do {
        const wchar_t* name = data.cFileName;
        // Skips the "." and ".." entries before any attribute query.
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        path.assign(prefix).append(name);
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        // A failed query skips the entry, and subfolders such as "old.nc" are dropped here.
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes) ||
            (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const wchar_t* dot = wcsrchr(name, L'.');
        // A name that is only an extension, such as ".nc", has its dot at the start and is
        // rejected.
        if (!dot || dot == name) continue;
        bool accepted = false;
        for (const std::string& ext : ACCEPTED) {
            std::size_t k = 0;
            while (k < ext.size() && dot[1 + k] && towlower(dot[1 + k]) == wchar_t(ext[k])) ++k;
            if (k == ext.size() && dot[1 + k] == 0) accepted = true;
        }
        if (!accepted) continue;
        std::uint64_t t = (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
        // Using >= means that, of files with equal times, the one listed later wins.
        if (!best || t >= best_time) {
            best = name;
            best_time = t;
        }
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return best;
}

}  // namespace varnelo::bench
