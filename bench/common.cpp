/*
 * Wraps Windows calls for the benchmark: a millisecond clock, medians of timed passes, whole-file
 * reads and writes through CreateFileW, and output sent straight to the standard output handle.
 * say formats into a fixed buffer and hands the bytes to write_stdout.
 */
#include "common.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "win/wide.hpp"

namespace varnelo::bench {

double now_ms() {
    // The counter frequency is fixed while the system runs, so it is queried once, on the first
    // call.
    static const double ticks_per_ms = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / ticks_per_ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    // Sorts a copy. An odd count takes the middle value, so {3,1,2} gives 2; an even count
    // averages the two middle ones, so {4,1,3,2} gives 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double median_of(int reps, const std::function<double()>& step) {
    // The warm-up pass's time is dropped.
    step();
    std::vector<double> times;
    for (int i = 0; i < reps; ++i) times.push_back(step());
    return median(times);
}

bool write_whole_file(const std::wstring& path, const std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    BOOL ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &done, nullptr);
    CloseHandle(h);
    // A short write counts as failure.
    return ok && done == bytes.size();
}

std::optional<std::string> read_whole_file(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    return bytes;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string utf8(const std::wstring& w) { return win::from_wide(w); }

void write_stdout(const std::string& bytes) {
    DWORD done = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &done, nullptr);
}

void say(const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // vsnprintf returns the untruncated length, so a 1500-byte result is cut to the 1023 bytes buf
    // holds.
    if (n > 0)
        write_stdout(std::string(buf, std::min<std::size_t>(std::size_t(n), sizeof buf - 1)));
}

}  // namespace varnelo::bench
