// How fast the newest NC program is found, beside what the same machine can do
// at best and what a batch file does: medians over several repetitions on
// output folders of 1,000, 10,000 and 100,000 files, and whole runs of
// varnelo.exe with their peak working set.
//
//   discovery_bench [--reps N] [--dir WINDOWS_FOLDER] [--sizes 1000,10000,...]
//   discovery_bench --plan [--dir ...] [--sizes ...]   what the folders hold
//   discovery_bench --floor-once FOLDER                the floor loop alone
//
// The folders are made once under --dir (default %TEMP%\varnelo-bench) and
// reused by later runs. The machine-wide configuration file is replaced for
// the whole-run part and put back afterwards.
#define PSAPI_VERSION 2
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "handoff/discovery.hpp"
#include "win/module.hpp"
#include "win/wide.hpp"

namespace {

const std::vector<std::string> ACCEPTED = {"nc", "eia", "mpf", "spf", "tap", "pbg", "h"};
const wchar_t* const ACCEPTED_SPELLINGS[] = {L"NC",  L"nc",  L"eia", L"MPF",
                                             L"spf", L"Tap", L"pbg", L"h"};
const wchar_t* const OTHER_EXTENSIONS[] = {L"txt", L"log", L"cls", L"bak", L"pdf",
                                           L"stl", L"prt", L"xml", L"nc1"};
constexpr int SUBFOLDERS = 5;
constexpr double LONG_PASS_MS = 10000;
constexpr wchar_t CONFIG_DIR_W[] = L"C:\\ProgramData\\brenwick\\Varnelo";
constexpr wchar_t CONFIG_FILE_W[] = L"C:\\ProgramData\\brenwick\\Varnelo\\config.yml";

std::string utf8(const std::wstring& w) { return varnelo::win::from_wide(w); }

double now_ms() {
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
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Repeats `step`, which returns the milliseconds it took, after one untimed
// warm-up, so every timed pass finds the folder in the system's cache.
double median_of(int reps, const std::function<double()>& step) {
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

// Output goes out with WriteFile, byte for byte: no C runtime text mode.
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
    if (n > 0)
        write_stdout(std::string(buf, std::min<std::size_t>(std::size_t(n), sizeof buf - 1)));
}

// ---- the folders -----------------------------------------------------------

// A fixed sequence, so every machine measures the same folder.
std::uint64_t next_random(std::uint64_t& state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 17;
}

struct PlanEntry {
    bool folder = false;
    std::wstring path;      ///< relative to the benchmark folder, "\" separated
    std::int64_t time = 0;  ///< last-write time of a file, 100 ns units since 1601
};

constexpr std::int64_t TICKS_PER_SECOND = 10000000;

// The content of the folder of `files` files: one tenth accepted NC programs
// (in several letter cases), the rest other files, a few subfolders with an
// NC program inside; last-write times in whole seconds over about a year, so
// a folder made by other means carries exactly the same times.
std::vector<PlanEntry> folder_plan(int files) {
    constexpr std::int64_t BASE = 13350000000;  // early 2024, in seconds since 1601
    constexpr std::int64_t YEAR = 365ll * 24 * 3600;
    wchar_t root[32];
    swprintf(root, 32, L"n%d", files);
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
        plan.push_back({false, std::wstring(root) + L"\\" + name, seconds * TICKS_PER_SECOND});
    }
    for (int i = 0; i < SUBFOLDERS; ++i) {
        wchar_t name[32];
        swprintf(name, 32, i == 0 ? L"old.nc" : L"archive%d", i);
        std::wstring sub = std::wstring(root) + L"\\" + name;
        plan.push_back({true, sub, 0});
        plan.push_back({false, sub + L"\\inside.nc", (BASE + YEAR) * TICKS_PER_SECOND});
    }
    return plan;
}

std::wstring complete_marker(const std::wstring& base, int files) {
    wchar_t name[32];
    swprintf(name, 32, L"\\n%d.complete", files);
    return base + name;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes the folder unless an earlier run (or tools/bench.sh) completed it.
bool make_folder(const std::wstring& base, int files) {
    std::wstring marker = complete_marker(base, files);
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

// The plan of every folder still to be made, one line per entry ("D path",
// "F seconds-since-1970 path", then "M marker"), with "/" separators. Under
// Wine a file created in a large folder costs a scan of that folder, so
// tools/bench.sh makes the folders on the Linux side from this plan.
void print_plan(const std::wstring& base, const std::vector<int>& sizes) {
    constexpr std::int64_t SECONDS_1601_TO_1970 = 11644473600;
    auto slashed = [](std::wstring p) {
        std::replace(p.begin(), p.end(), L'\\', L'/');
        return utf8(p);
    };
    std::string out;
    for (int files : sizes) {
        if (exists(complete_marker(base, files))) continue;
        for (const PlanEntry& e : folder_plan(files)) {
            if (e.folder)
                out += "D " + slashed(e.path) + "\n";
            else
                out += "F " + std::to_string(e.time / TICKS_PER_SECOND - SECONDS_1601_TO_1970) +
                       " " + slashed(e.path) + "\n";
        }
        wchar_t marker[32];
        swprintf(marker, 32, L"n%d.complete", files);
        out += "M " + slashed(marker) + "\n";
    }
    write_stdout(out);
}

// ---- the contenders --------------------------------------------------------

// The least a program can do for the same answer: one listing, one attribute
// query per entry, keep the newest accepted file by the listing's time.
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
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        path.assign(prefix).append(name);
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes) ||
            (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const wchar_t* dot = wcsrchr(name, L'.');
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
        if (!best || t >= best_time) {
            best = name;
            best_time = t;
        }
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return best;
}

struct ChildRun {
    bool started = false;
    double elapsed_ms = 0;  ///< from the start call to the process's end
    DWORD exit_code = 0;
    std::string out;
    std::optional<SIZE_T> peak_working_set;  ///< bytes, when watched and reported
};

DWORD WINAPI drain_pipe(void* param) {
    auto* pipe = static_cast<std::pair<HANDLE, std::string*>*>(param);
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(pipe->first, buf, sizeof buf, &got, nullptr) && got > 0)
        pipe->second->append(buf, got);
    return 0;
}

// Peak working set so far; nothing when the system does not say.
std::optional<SIZE_T> peak_working_set(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(process, &counters, sizeof counters) ||
        counters.PeakWorkingSetSize == 0)
        return std::nullopt;
    return counters.PeakWorkingSetSize;
}

// Runs a program to its end with standard input from NUL and standard output
// collected; standard error goes to NUL. Watching the memory polls the child
// every millisecond (Wine forgets the figures of a process once it has ended,
// Windows keeps them), so a watched run is never a timed one.
ChildRun run_child(const std::wstring& application, std::wstring command_line,
                   const std::wstring& extra_env = L"", bool watch_memory = false) {
    ChildRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul_in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);
    HANDLE nul_out = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE out_read = nullptr, out_write = nullptr;
    CreatePipe(&out_read, &out_write, &inherit, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);

    std::wstring env_block;
    wchar_t* env = nullptr;
    if (!extra_env.empty()) {
        wchar_t* own = GetEnvironmentStringsW();
        for (const wchar_t* p = own; *p; p += wcslen(p) + 1) env_block.append(p).push_back(L'\0');
        FreeEnvironmentStringsW(own);
        env_block.append(extra_env).push_back(L'\0');
        env_block.push_back(L'\0');
        env = env_block.data();
    }

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul_in;
    si.hStdOutput = out_write;
    si.hStdError = nul_out;
    PROCESS_INFORMATION pi{};
    double start = now_ms();
    run.started =
        CreateProcessW(application.empty() ? nullptr : application.c_str(), command_line.data(),
                       nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, env, nullptr, &si, &pi);
    CloseHandle(out_write);
    CloseHandle(nul_in);
    CloseHandle(nul_out);
    if (!run.started) {
        CloseHandle(out_read);
        return run;
    }
    std::pair<HANDLE, std::string*> pipe{out_read, &run.out};
    HANDLE reader = CreateThread(nullptr, 0, drain_pipe, &pipe, 0, nullptr);
    auto note_memory = [&] {
        if (std::optional<SIZE_T> peak = peak_working_set(pi.hProcess))
            run.peak_working_set = std::max(run.peak_working_set.value_or(0), *peak);
    };
    if (watch_memory) {
        while (WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT) note_memory();
    } else {
        WaitForSingleObject(pi.hProcess, INFINITE);
    }
    run.elapsed_ms = now_ms() - start;
    GetExitCodeProcess(pi.hProcess, &run.exit_code);
    if (watch_memory) note_memory();
    // A child it started itself (the stand-in editor) may still hold the
    // pipe's write end; the answer is already in, so stop reading after a while.
    if (WaitForSingleObject(reader, 5000) != WAIT_OBJECT_0) CancelSynchronousIo(reader);
    WaitForSingleObject(reader, INFINITE);
    CloseHandle(reader);
    CloseHandle(out_read);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return run;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// The way a site without the tool does it: sort the folder newest first with
// dir and take the first line whose extension is accepted. A flag rather than
// "goto" ends the search, since Wine's cmd does not leave a "for /f" on goto;
// the nested blocks are spelled out for the same reason.
const char BATCH[] =
    "@echo off\r\n"
    "setlocal\r\n"
    "set \"newest=\"\r\n"
    "for /f \"delims=\" %%f in ('dir /b /a-d /o-d \"%~1\"') do (\r\n"
    "  if not defined newest (\r\n"
    "    for %%e in (.nc .eia .mpf .spf .tap .pbg .h) do if /i \"%%~xf\"==\"%%e\" set "
    "\"newest=%%f\"\r\n"
    "  )\r\n"
    ")\r\n"
    "if defined newest echo %newest%\r\n";

// ---- the whole run ---------------------------------------------------------

std::string yaml_single_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string config_text(const std::wstring& editor, const std::wstring& folder) {
    std::string text = "cimco_path: " + yaml_single_quoted(utf8(editor)) + "\n";
    text += "fallback_program: notepad\n";
    text += "output_path: " + yaml_single_quoted(utf8(folder)) + "\n";
    text += "support_extensions:\n";
    for (const std::string& ext : ACCEPTED) text += "- " + ext + "\n";
    text += "autoclose: true\n";
    return text;
}

// Keeps whatever configuration file the machine had and puts it back.
class ConfigGuard {
public:
    ConfigGuard() : saved_(read_whole_file(CONFIG_FILE_W)) {}
    ~ConfigGuard() {
        if (saved_)
            write_whole_file(CONFIG_FILE_W, *saved_);
        else
            DeleteFileW(CONFIG_FILE_W);
    }
    bool use(const std::string& text) {
        CreateDirectoryW(L"C:\\ProgramData", nullptr);
        CreateDirectoryW(L"C:\\ProgramData\\brenwick", nullptr);
        CreateDirectoryW(CONFIG_DIR_W, nullptr);
        return write_whole_file(CONFIG_FILE_W, text);
    }

private:
    std::optional<std::string> saved_;
};

struct SizeResult {
    int files = 0;
    double discovery = 0, floor = 0, batch = 0, run = 0, empty_run = 0, floor_run = 0;
    double discovery_to_floor = 0;  ///< median of the ratios of neighbouring passes
    int batch_passes = 0;
    bool run_measured = false;
};

struct Options {
    int reps = 9;
    std::wstring dir;
    std::vector<int> sizes = {1000, 10000, 100000};
    bool plan_only = false;
    std::wstring floor_once;  ///< run only the floor loop on this folder
};

std::optional<Options> parse_options(int argc, wchar_t** argv) {
    Options o;
    wchar_t temp[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, temp);
    o.dir = std::wstring(temp, n) + L"varnelo-bench";
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--plan") {
            o.plan_only = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        if (a == L"--floor-once")
            o.floor_once = argv[++i];
        else if (a == L"--reps")
            o.reps = std::max(1, _wtoi(argv[++i]));
        else if (a == L"--dir")
            o.dir = argv[++i];
        else if (a == L"--sizes") {
            o.sizes.clear();
            for (wchar_t* p = argv[++i]; *p;) {
                o.sizes.push_back(int(wcstol(p, &p, 10)));
                if (*p == L',')
                    ++p;
                else if (*p)
                    return std::nullopt;
            }
        } else
            return std::nullopt;
    }
    while (!o.dir.empty() && (o.dir.back() == L'\\' || o.dir.back() == L'/')) o.dir.pop_back();
    return o;
}

std::wstring folder_of(const std::string& file) {
    std::wstring w = varnelo::win::to_wide(file);
    return w.substr(0, w.find_last_of(L"\\/"));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::optional<Options> options = parse_options(argc, argv);
    if (!options) {
        say("usage: discovery_bench [--reps N] [--dir WINDOWS_FOLDER] [--sizes 1000,10000,100000] "
            "[--plan]\n");
        return 2;
    }
    if (options->plan_only) {
        print_plan(options->dir, options->sizes);
        return 0;
    }
    // The floor as a process of its own: the baseline of a whole run's time
    // and memory, with the same process start and the same system caches.
    if (!options->floor_once.empty()) {
        std::optional<std::wstring> newest = floor_newest(options->floor_once);
        write_stdout(newest ? utf8(*newest) + "\n" : std::string("(nothing)\n"));
        return 0;
    }
    // No logger is installed, so the one record a scan logs stops at the
    // threshold check and console output stays out of the figures.

    CreateDirectoryW(options->dir.c_str(), nullptr);
    std::wstring here = folder_of(varnelo::win::module_file_name());
    std::wstring self = varnelo::win::to_wide(varnelo::win::module_file_name());
    std::wstring varnelo_exe = here + L"\\varnelo.exe";
    std::wstring editor = here + L"\\standin_editor.exe";
    std::wstring batch = options->dir + L"\\newest.cmd";
    std::wstring empty = options->dir + L"\\empty";
    auto floor_once_command = [&](const std::wstring& folder) {
        return L"\"" + self + L"\" --floor-once \"" + folder + L"\"";
    };
    CreateDirectoryW(empty.c_str(), nullptr);
    write_whole_file(batch, BATCH);

    wchar_t system_dir[MAX_PATH];
    GetSystemDirectoryW(system_dir, MAX_PATH);
    std::wstring cmd_exe = std::wstring(system_dir) + L"\\cmd.exe";

    ConfigGuard config;
    // Whole runs need a varnelo.exe that runs the hand-off: probe once.
    std::optional<std::string> whole_run_missing;
    if (GetFileAttributesW(editor.c_str()) == INVALID_FILE_ATTRIBUTES)
        whole_run_missing = "no standin_editor.exe beside the benchmark";

    std::vector<SizeResult> results;
    std::optional<SIZE_T> largest_run_peak, empty_run_peak, floor_run_peak, floor_empty_peak;
    bool batch_shortened = false;
    int largest = 0;
    for (int files : options->sizes) {
        if (!make_folder(options->dir, files)) return 1;
        wchar_t leaf[32];
        swprintf(leaf, 32, L"\\n%d", files);
        std::wstring dir = options->dir + leaf;
        std::string dir8 = utf8(dir);

        SizeResult r;
        r.files = files;
        // Discovery and the floor take turns, so a busy moment of the machine
        // falls on both alike.
        std::optional<varnelo::NcCandidate> found;
        std::optional<std::wstring> floor_found;
        auto discover = [&] {
            double start = now_ms();
            found = varnelo::find_latest_nc_program(dir8, ACCEPTED);
            return now_ms() - start;
        };
        auto floor_pass = [&] {
            double start = now_ms();
            floor_found = floor_newest(dir);
            return now_ms() - start;
        };
        discover();
        floor_pass();
        std::vector<double> discovery_times, floor_times;
        for (int i = 0; i < options->reps; ++i) {
            if (i % 2) {
                floor_times.push_back(floor_pass());
                discovery_times.push_back(discover());
            } else {
                discovery_times.push_back(discover());
                floor_times.push_back(floor_pass());
            }
        }
        r.discovery = median(discovery_times);
        r.floor = median(floor_times);
        // Neighbouring passes share the machine's load of the moment; their
        // ratios stay steady when other work comes and goes.
        std::vector<double> ratios;
        for (std::size_t i = 0; i < discovery_times.size(); ++i)
            ratios.push_back(discovery_times[i] / floor_times[i]);
        r.discovery_to_floor = median(ratios);
        ChildRun batch_run;
        auto batch_pass = [&] {
            batch_run =
                run_child(cmd_exe, L"cmd.exe /d /c \"\"" + batch + L"\" \"" + dir + L"\"\"");
            return batch_run.elapsed_ms;
        };
        // Minutes per pass on the largest folder under Wine: there the slow
        // warm-up counts as a pass and three passes make the median.
        double first = batch_pass();
        if (first > LONG_PASS_MS) {
            std::vector<double> times{first};
            for (int i = 1; i < std::min(options->reps, 3); ++i) times.push_back(batch_pass());
            r.batch = median(times);
            r.batch_passes = int(times.size());
            batch_shortened = true;
        } else {
            std::vector<double> times;
            for (int i = 0; i < options->reps; ++i) times.push_back(batch_pass());
            r.batch = median(times);
            r.batch_passes = options->reps;
        }

        std::wstring floor_command = floor_once_command(dir);
        r.floor_run =
            median_of(options->reps, [&] { return run_child(self, floor_command).elapsed_ms; });

        // The three must agree, or the figures compare different work.
        std::string found8 = found ? found->name : "(nothing)";
        std::string floor8 = floor_found ? utf8(*floor_found) : "(nothing)";
        std::string batch8 = trimmed(batch_run.out);
        if (found8 != floor8 || found8 != batch8)
            say("warning: n=%d answers differ: discovery %s, floor %s, batch %s\n", files,
                found8.c_str(), floor8.c_str(), batch8.c_str());

        if (!whole_run_missing) {
            std::wstring log = options->dir + L"\\standin.log";
            DeleteFileW(log.c_str());
            config.use(config_text(editor, dir));
            std::wstring command = L"\"" + varnelo_exe + L"\"";
            ChildRun probe = run_child(varnelo_exe, command, L"STANDIN_LOG=" + log);
            // The editor is not waited for by varnelo; give it a moment to write.
            for (int i = 0; i < 50 && GetFileAttributesW(log.c_str()) == INVALID_FILE_ATTRIBUTES;
                 ++i)
                Sleep(100);
            std::optional<std::string> opened = read_whole_file(log);
            if (!probe.started || probe.exit_code != 0 || !opened || found8 == "(nothing)" ||
                opened->find(found8) == std::string::npos) {
                whole_run_missing = "varnelo.exe does not run the hand-off yet (exit " +
                                    std::to_string(probe.exit_code) + ", editor " +
                                    (opened ? "started" : "not started") + ")";
            } else {
                r.run = median_of(options->reps,
                                  [&] { return run_child(varnelo_exe, command).elapsed_ms; });
                bool is_largest = files >= largest;
                if (is_largest) {
                    largest = files;
                    largest_run_peak = run_child(varnelo_exe, command, L"", true).peak_working_set;
                    floor_run_peak = run_child(self, floor_command, L"", true).peak_working_set;
                }
                config.use(config_text(editor, empty));
                r.empty_run = median_of(options->reps,
                                        [&] { return run_child(varnelo_exe, command).elapsed_ms; });
                if (is_largest) {
                    empty_run_peak = run_child(varnelo_exe, command, L"", true).peak_working_set;
                    floor_empty_peak =
                        run_child(self, floor_once_command(empty), L"", true).peak_working_set;
                }
                r.run_measured = true;
            }
        }
        results.push_back(r);
        say("n=%d done: newest accepted file %s\n", files, found8.c_str());
    }

    say("\nmedians of %d repetitions, milliseconds\n", options->reps);
    say("%9s %10s %9s %9s %10s %10s %10s %10s %10s\n", "files", "discovery", "floor", "disc/flr",
        "batch", "batch/disc", "whole run", "empty run", "floor run");
    bool goal_met = true;
    for (const SizeResult& r : results) {
        double ratio = r.discovery_to_floor;
        goal_met = goal_met && ratio <= 1.10;
        char run[16] = "-", empty_run[16] = "-";
        if (r.run_measured) {
            std::snprintf(run, sizeof run, "%.1f", r.run);
            std::snprintf(empty_run, sizeof empty_run, "%.1f", r.empty_run);
        }
        say("%9d %10.1f %9.1f %9.2f %10.1f %10.1f %10s %10s %10.1f\n", r.files, r.discovery,
            r.floor, ratio, r.batch, r.discovery > 0 ? r.batch / r.discovery : 0, run, empty_run,
            r.floor_run);
    }
    say("discovery, floor: in this process, taking turns; disc/flr: median of the ratios of\n"
        "neighbouring passes; batch, whole run, empty run (varnelo.exe on an empty folder), floor\n"
        "run (the floor loop as a process of its own): from process start to end\n");
    if (batch_shortened) {
        for (const SizeResult& r : results)
            if (r.batch_passes != options->reps)
                say("batch at %d files: median of %d passes\n", r.files, r.batch_passes);
    }
    say("discovery within 1.10 x floor at every size: %s\n", goal_met ? "yes" : "NO");
    if (whole_run_missing) {
        say("whole run: not available yet: %s\n", whole_run_missing->c_str());
    } else if (largest_run_peak) {
        double mib = double(*largest_run_peak) / (1024.0 * 1024.0);
        say("peak working set, whole run on %d files: %.1f MiB (goal under 16 MiB: %s)\n", largest,
            mib, mib < 16 ? "yes" : "NO");
        if (empty_run_peak)
            say("peak working set, whole run on the empty folder: %.1f MiB\n",
                double(*empty_run_peak) / (1024.0 * 1024.0));
        if (floor_run_peak)
            say("peak working set, floor run on %d files: %.1f MiB\n", largest,
                double(*floor_run_peak) / (1024.0 * 1024.0));
        if (floor_empty_peak)
            say("peak working set, floor run on the empty folder: %.1f MiB\n",
                double(*floor_empty_peak) / (1024.0 * 1024.0));
        // What listing the folder costs any program is the floor's growth from
        // the empty folder; the rest of a whole run's growth is the tool's own.
        if (empty_run_peak && floor_run_peak && floor_empty_peak) {
            double listing = double(*floor_run_peak) - double(*floor_empty_peak);
            double own = double(*largest_run_peak) - double(*empty_run_peak) - listing;
            say("of a whole run's growth from the empty folder, the listing itself: %.1f MiB, "
                "the tool's own: %.1f MiB\n",
                listing / (1024.0 * 1024.0), own / (1024.0 * 1024.0));
        }
    } else {
        say("peak working set, whole run on %d files: not reported by the system\n", largest);
    }
    return 0;
}
