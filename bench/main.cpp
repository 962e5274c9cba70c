// How fast the newest NC program is found, beside what the same machine can do
// at best and what a batch file does: medians over several repetitions on
// output folders of 1,000, 10,000 and 100,000 files, whole runs of
// varnelo.exe with their peak working set, and what its start costs.
//
//   discovery_bench [--reps N] [--dir WINDOWS_FOLDER] [--sizes 1000,10000,...]
//                   [--baseline-exe OTHER_VARNELO_EXE]
//   discovery_bench --plan [--dir ...] [--sizes ...]   what the folders hold
//   discovery_bench --floor-once FOLDER                the floor loop alone
//
// The folders are made once under --dir (default %TEMP%\varnelo-bench) and
// reused by later runs. The machine-wide configuration file is replaced for
// the whole-run part and put back afterwards. --baseline-exe adds the start-up
// figures of another varnelo.exe (an older build), taken in the same turns.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "batch_file.hpp"
#include "child_runner.hpp"
#include "common.hpp"
#include "floor_loop.hpp"
#include "folder_plan.hpp"
#include "handoff/discovery_win.hpp"
#include "report.hpp"
#include "startup.hpp"
#include "trust_check.hpp"
#include "whole_run.hpp"
#include "win/module.hpp"
#include "win/wide.hpp"

namespace varnelo::bench {
namespace {

// Passes of the configuration's trust check, each well under a millisecond.
constexpr int TRUST_CHECK_PASSES = 201;

// Past this a batch pass takes minutes (the largest folder under Wine).
constexpr double LONG_PASS_MS = 10000;

// A start takes some tens of milliseconds: more passes than the folders get,
// for a median that holds while the machine is busy.
constexpr int STARTUP_PASSES = 31;

struct Options {
    int reps = 9;
    std::wstring dir;
    std::vector<int> sizes = {1000, 10000, 100000};
    bool plan_only = false;
    std::wstring floor_once;    ///< run only the floor loop on this folder
    std::wstring baseline_exe;  ///< another varnelo.exe whose start-up is taken too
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
        else if (a == L"--baseline-exe")
            o.baseline_exe = argv[++i];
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

// The floor as a process of its own: the baseline of a whole run's time and
// memory, with the same process start and the same system caches.
int floor_once(const std::wstring& folder) {
    std::optional<std::wstring> newest = floor_newest(folder);
    write_stdout(newest ? utf8(*newest) + "\n" : std::string("(nothing)\n"));
    return 0;
}

// The programs and files every measurement uses.
struct Setup {
    int reps = 0;
    std::wstring self, varnelo_exe, editor, minimal_program, cmd_exe;
    std::wstring dir, batch, empty, standin_log;

    std::wstring floor_once_command(const std::wstring& folder) const {
        return L"\"" + self + L"\" --floor-once \"" + folder + L"\"";
    }
};

std::wstring folder_of(const std::string& file) {
    std::wstring w = win::to_wide(file);
    return w.substr(0, w.find_last_of(L"\\/"));
}

// varnelo.exe and the stand-in editor sit beside the benchmark.
Setup prepare(const Options& options) {
    Setup s;
    s.reps = options.reps;
    s.dir = options.dir;
    CreateDirectoryW(s.dir.c_str(), nullptr);
    std::wstring here = folder_of(win::module_file_name().value_or(""));
    s.self = win::to_wide(win::module_file_name().value_or(""));
    s.varnelo_exe = here + L"\\varnelo.exe";
    s.editor = here + L"\\standin_editor.exe";
    s.minimal_program = here + L"\\minimal_program.exe";
    s.batch = s.dir + L"\\newest.cmd";
    s.empty = s.dir + L"\\empty";
    s.standin_log = s.dir + L"\\standin.log";
    CreateDirectoryW(s.empty.c_str(), nullptr);
    write_whole_file(s.batch, NEWEST_BATCH);
    wchar_t system_dir[MAX_PATH];
    GetSystemDirectoryW(system_dir, MAX_PATH);
    s.cmd_exe = std::wstring(system_dir) + L"\\cmd.exe";
    return s;
}

// What each contender named as the newest accepted file.
struct Answers {
    std::string discovery, floor, batch;
};

// Discovery and the floor take turns, so a busy moment of the machine falls on
// both alike; neighbouring passes share the machine's load of the moment, so
// their ratios stay steady when other work comes and goes. No logger is
// installed: the one record a scan logs stops at the threshold check and
// console output stays out of the figures.
void measure_in_process(const Setup& s, const std::wstring& dir, SizeResult& r, Answers& answers) {
    std::string dir8 = utf8(dir);
    std::optional<NcCandidate> found;
    std::optional<std::wstring> floor_found;
    auto discover = [&] {
        double start = now_ms();
        found = find_latest_nc_program(dir8, ACCEPTED);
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
    for (int i = 0; i < s.reps; ++i) {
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
    std::vector<double> ratios;
    for (std::size_t i = 0; i < discovery_times.size(); ++i)
        ratios.push_back(discovery_times[i] / floor_times[i]);
    r.discovery_to_floor = median(ratios);
    answers.discovery = found ? found->name : "(nothing)";
    answers.floor = floor_found ? utf8(*floor_found) : "(nothing)";
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// On the largest folder under Wine a pass takes minutes: there the slow
// warm-up counts as a pass and three passes make the median.
void measure_batch(const Setup& s, const std::wstring& dir, SizeResult& r, Answers& answers) {
    ChildRun batch_run;
    auto batch_pass = [&] {
        batch_run =
            run_child(s.cmd_exe, L"cmd.exe /d /c \"\"" + s.batch + L"\" \"" + dir + L"\"\"");
        return batch_run.elapsed_ms;
    };
    double first = batch_pass();
    std::vector<double> times;
    if (first > LONG_PASS_MS) {
        times.push_back(first);
        for (int i = 1; i < std::min(s.reps, 3); ++i) times.push_back(batch_pass());
    } else {
        for (int i = 0; i < s.reps; ++i) times.push_back(batch_pass());
    }
    r.batch = median(times);
    r.batch_passes = int(times.size());
    answers.batch = trimmed(batch_run.out);
}

void measure_floor_run(const Setup& s, const std::wstring& dir, SizeResult& r) {
    std::wstring command = s.floor_once_command(dir);
    r.floor_run = median_of(s.reps, [&] { return run_child(s.self, command).elapsed_ms; });
}

// The three must agree, or the figures compare different work.
void check_answers(int files, const Answers& a) {
    if (a.discovery != a.floor || a.discovery != a.batch)
        say("warning: n=%d answers differ: discovery %s, floor %s, batch %s\n", files,
            a.discovery.c_str(), a.floor.c_str(), a.batch.c_str());
}

// Why whole runs cannot be measured: nothing when they can. One run with the
// stand-in editor's log on shows that varnelo.exe opens the newest file.
std::optional<std::string> probe_whole_run(const Setup& s, const std::string& newest) {
    DeleteFileW(s.standin_log.c_str());
    ChildRun probe =
        run_child(s.varnelo_exe, L"\"" + s.varnelo_exe + L"\"", {{L"STANDIN_LOG", s.standin_log}});
    // The editor is not waited for by varnelo; give it a moment to write.
    for (int i = 0; i < 50 && !exists(s.standin_log); ++i) Sleep(100);
    std::optional<std::string> opened = read_whole_file(s.standin_log);
    if (probe.started && probe.exit_code == 0 && opened && newest != "(nothing)" &&
        opened->find(newest) != std::string::npos)
        return std::nullopt;
    return "varnelo.exe does not run the hand-off yet (exit " + std::to_string(probe.exit_code) +
           ", editor " + (opened ? "started" : "not started") + ")";
}

// Whole runs on the folder and on the empty one; the peak working sets are
// taken on the largest folder only, in runs of their own.
void measure_whole_runs(const Setup& s, ConfigGuard& config, const std::wstring& dir, SizeResult& r,
                        Peaks& peaks) {
    std::wstring command = L"\"" + s.varnelo_exe + L"\"";
    auto timed = [&] { return run_child(s.varnelo_exe, command).elapsed_ms; };
    auto peak = [](const std::wstring& exe, const std::wstring& line) {
        return run_child(exe, line, {}, true).peak_working_set;
    };
    r.run = median_of(s.reps, timed);
    bool is_largest = r.files >= peaks.files;
    if (is_largest) {
        peaks.files = r.files;
        peaks.run = peak(s.varnelo_exe, command);
        peaks.floor_run = peak(s.self, s.floor_once_command(dir));
    }
    config.use(config_text(s.editor, s.empty));
    r.empty_run = median_of(s.reps, timed);
    if (is_largest) {
        peaks.empty_run = peak(s.varnelo_exe, command);
        peaks.floor_empty = peak(s.self, s.floor_once_command(s.empty));
    }
    r.run_measured = true;
}

// The tool's start: a whole run on the empty folder and the version, beside
// the minimal program, and the same of the baseline exe when there is one.
StartupResult measure_startups(const Setup& s, ConfigGuard& config,
                               const std::wstring& baseline_exe,
                               std::vector<StartupSubject>& subjects) {
    auto add_tool = [&](const std::string& which, const std::wstring& exe) {
        std::wstring quoted = L"\"" + exe + L"\"";
        subjects.push_back({"whole run, empty folder" + which, exe, quoted});
        subjects.push_back({"varnelo -V" + which, exe, quoted + L" -V"});
    };
    add_tool("", s.varnelo_exe);
    if (!baseline_exe.empty()) add_tool(" (baseline)", baseline_exe);
    subjects.push_back({"minimal program", s.minimal_program, L"\"" + s.minimal_program + L"\""});
    config.use(config_text(s.editor, s.empty));
    return measure_startup(subjects, STARTUP_PASSES);
}

int run_benchmark(const Options& options) {
    Setup s = prepare(options);
    ConfigGuard config;
    std::optional<std::string> whole_run_missing;
    if (!exists(s.editor)) whole_run_missing = "no standin_editor.exe beside the benchmark";
    std::vector<SizeResult> results;
    Peaks peaks;
    std::optional<TrustCheckCost> trust_cost;
    for (int files : options.sizes) {
        if (!make_folder(options.dir, files)) return 1;
        std::wstring dir = plan_folder(options.dir, files);
        SizeResult r;
        r.files = files;
        Answers answers;
        measure_in_process(s, dir, r, answers);
        measure_batch(s, dir, r, answers);
        measure_floor_run(s, dir, r);
        check_answers(files, answers);
        if (!whole_run_missing) {
            config.use(config_text(s.editor, dir));
            whole_run_missing = probe_whole_run(s, answers.discovery);
            if (!whole_run_missing) measure_whole_runs(s, config, dir, r, peaks);
            // The check every whole run makes of who may change its configuration.
            if (!trust_cost) trust_cost = measure_trust_check(TRUST_CHECK_PASSES);
        }
        results.push_back(r);
        say("n=%d done: newest accepted file %s\n", files, answers.discovery.c_str());
    }
    std::vector<StartupSubject> subjects;
    std::optional<StartupResult> startup;
    if (!whole_run_missing && exists(s.minimal_program))
        startup = measure_startups(s, config, options.baseline_exe, subjects);
    print_table(results, options.reps);
    print_memory(peaks, whole_run_missing);
    print_trust_check(trust_cost);
    print_startup(subjects, startup);
    return 0;
}

}  // namespace
}  // namespace varnelo::bench

int wmain(int argc, wchar_t** argv) {
    using namespace varnelo::bench;
    std::optional<Options> options = parse_options(argc, argv);
    if (!options) {
        say("usage: discovery_bench [--reps N] [--dir WINDOWS_FOLDER] [--sizes 1000,10000,100000] "
            "[--baseline-exe OTHER_VARNELO_EXE] [--plan]\n");
        return 2;
    }
    if (options->plan_only) {
        print_plan(options->dir, options->sizes);
        return 0;
    }
    if (!options->floor_once.empty()) return floor_once(options->floor_once);
    return run_benchmark(*options);
}
