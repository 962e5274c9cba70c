#include "folder_plan.hpp"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "common.hpp"

namespace varnelo::bench {

const std::vector<std::string> ACCEPTED = {"nc", "eia", "mpf", "spf", "tap", "pbg", "h"};

namespace {

const wchar_t* const ACCEPTED_SPELLINGS[] = {L"NC",  L"nc",  L"eia", L"MPF",
                                             L"spf", L"Tap", L"pbg", L"h"};
const wchar_t* const OTHER_EXTENSIONS[] = {L"txt", L"log", L"cls", L"bak", L"pdf",
                                           L"stl", L"prt", L"xml", L"nc1"};
constexpr int SUBFOLDERS = 5;
constexpr std::int64_t TICKS_PER_SECOND = 10000000;

// A fixed sequence, so every machine measures the same folder.
std::uint64_t next_random(std::uint64_t& state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 17;
}

std::wstring folder_name(int files) {
    wchar_t name[32];
    swprintf(name, 32, L"n%d", files);
    return name;
}

std::wstring marker_name(int files) { return folder_name(files) + L".complete"; }

}  // namespace

// One tenth accepted NC programs (in several letter cases), the rest other
// files, a few subfolders with an NC program inside; last-write times in whole
// seconds over about a year, so a folder made by other means carries exactly
// the same times.
std::vector<PlanEntry> folder_plan(int files) {
    constexpr std::int64_t BASE = 13350000000;  // early 2024, in seconds since 1601
    constexpr std::int64_t YEAR = 365ll * 24 * 3600;
    const std::wstring root = folder_name(files);
    std::vector<PlanEntry> plan{{true, root, 0}};
    std::uint64_t state = std::uint64_t(files);
    for (int i = 0; i < files; ++i) {
        wchar_t name[64];
        if (i % 10 == 0)
            swprintf(name, 64, L"PART%06d.%ls", i,
                     ACCEPTED_SPELLINGS[(i / 10) % std::size(ACCEPTED_SPELLINGS)]);
        else
            swprintf(name, 64, L"file%06d.%ls", i,
                     OTHER_EXTENSIONS[i % std::size(OTHER_EXTENSIONS)]);
        std::int64_t seconds = BASE + std::int64_t(next_random(state) % std::uint64_t(YEAR));
        plan.push_back({false, root + L"\\" + name, seconds * TICKS_PER_SECOND});
    }
    for (int i = 0; i < SUBFOLDERS; ++i) {
        wchar_t name[32];
        swprintf(name, 32, i == 0 ? L"old.nc" : L"archive%d", i);
        std::wstring sub = root + L"\\" + name;
        plan.push_back({true, sub, 0});
        plan.push_back({false, sub + L"\\inside.nc", (BASE + YEAR) * TICKS_PER_SECOND});
    }
    return plan;
}

std::wstring plan_folder(const std::wstring& base, int files) {
    return base + L"\\" + folder_name(files);
}

bool make_folder(const std::wstring& base, int files) {
    std::wstring marker = base + L"\\" + marker_name(files);
    if (exists(marker)) return true;
    say("creating the folder of %d files under %s ...\n", files, utf8(base).c_str());
    for (const PlanEntry& e : folder_plan(files)) {
        std::wstring path = base + L"\\" + e.path;
        if (e.folder) {
            CreateDirectoryW(path.c_str(), nullptr);
            continue;
        }
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            say("cannot create %s (error %lu)\n", utf8(path).c_str(), GetLastError());
            return false;
        }
        DWORD done = 0;
        WriteFile(h, "G0 X0\n", 6, &done, nullptr);
        FILETIME ft{DWORD(e.time & 0xFFFFFFFF), DWORD(std::uint64_t(e.time) >> 32)};
        SetFileTime(h, nullptr, nullptr, &ft);
        CloseHandle(h);
    }
    return write_whole_file(marker, "");
}

// One line per entry ("D path", "F seconds-since-1970 path", then "M marker"),
// with "/" separators. Under Wine a file created in a large folder costs a
// scan of that folder, so tools/bench.sh makes the folders on the Linux side.
void print_plan(const std::wstring& base, const std::vector<int>& sizes) {
    constexpr std::int64_t SECONDS_1601_TO_1970 = 11644473600;
    auto slashed = [](std::wstring p) {
        std::replace(p.begin(), p.end(), L'\\', L'/');
        return utf8(p);
    };
    std::string out;
    for (int files : sizes) {
        if (exists(base + L"\\" + marker_name(files))) continue;
        for (const PlanEntry& e : folder_plan(files)) {
            if (e.folder)
                out += "D " + slashed(e.path) + "\n";
            else
                out += "F " + std::to_string(e.time / TICKS_PER_SECOND - SECONDS_1601_TO_1970) +
                       " " + slashed(e.path) + "\n";
        }
        out += "M " + slashed(marker_name(files)) + "\n";
    }
    write_stdout(out);
}

}  // namespace varnelo::bench
