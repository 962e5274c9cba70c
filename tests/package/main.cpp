// The test package's runner, started by run-tests.cmd: moves the machine's
// configuration folder aside, runs each test program listed in the
// test-programs.txt of each half (x64\ and x86\, the two builds of the exe
// and their tests) with a JUnit XML report of its own, prints a summary and
// puts the folder back, also after a failure or an interrupt. The package
// holds the runner twice, as a 64-bit and a 32-bit program, and
// run-tests.cmd starts the one this Windows runs natively (the 32-bit one
// on 32-bit Windows and on ARM). It runs the halves this Windows can start;
// the summary names a half it cannot, and why. "--halves=x64" (and
// "--why-not=TEXT") leave the other half out, for a build machine whose
// Wine cannot start it, which the runner cannot tell by itself. Exit status
// 0 only when every program run passes; 2 when the runner refuses to start.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "config_aside.hpp"
#include "halves.hpp"
#include "junit_summary.hpp"
#include "program_run.hpp"
#include "support/file_basics.hpp"
#include "win/console.hpp"
#include "win/wide.hpp"

namespace varnelo::package {
namespace {

// A test program that hangs is ended past this; the slowest takes minutes.
constexpr unsigned long PROGRAM_LIMIT_MS = 20 * 60 * 1000;

struct Entry {
    std::string half;  // the folder of the build it belongs to
    bool run = false;
    std::string test;    // the name ctest knows it by
    std::string detail;  // the program to run, or why it is not run here
};

// "run<TAB>test<TAB>program" or "skip<TAB>test<TAB>reason", one a line.
std::vector<Entry> read_list(const std::wstring& path, bool& ok) {
    std::vector<Entry> entries;
    const std::string text = test::read_file(path, &ok);
    if (!ok) return entries;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t tab1 = line.find('\t');
        std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) continue;
        entries.push_back({"", line.substr(0, tab1) == "run",
                           line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    return entries;
}

// Everything printed also goes into results\summary.txt.
class Report {
public:
    void say(const std::string& line) {
        std::string text = line + "\n";
        win::write_stream(win::standard_output(), text);
        all_ += text;
    }
    void save(const std::wstring& path) const { test::write_file(path, all_); }

private:
    std::string all_;
};

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string seconds_text(double s) {
    char buf[32];
    if (s < 60)
        std::snprintf(buf, sizeof buf, "%.1f s", s);
    else
        std::snprintf(buf, sizeof buf, "%d min %02d s", int(s) / 60, int(s) % 60);
    return buf;
}

// Shared with the console's control handler, which runs on a thread of its own.
ConfigAside aside;
CurrentProgram current;
std::mutex put_back_lock;
bool put_back_done = false;
bool put_back_ok = false;
std::string put_back_why;
volatile LONG interrupted = 0;

bool put_back_once() {
    std::lock_guard<std::mutex> guard(put_back_lock);
    if (!put_back_done) {
        put_back_ok = aside.put_back(put_back_why);
        put_back_done = true;
    }
    return put_back_ok;
}

BOOL WINAPI on_control(DWORD event) {
    InterlockedExchange(&interrupted, 1);
    current.end();
    // A closed window, a logoff or a shutdown ends the runner once this
    // returns: the folder goes back now. After Ctrl+C the runner goes on and
    // puts it back itself.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) put_back_once();
    return TRUE;
}

NativeMachine machine_of(USHORT image_machine) {
    switch (image_machine) {
        case IMAGE_FILE_MACHINE_I386:
            return NativeMachine::X86;
        case IMAGE_FILE_MACHINE_AMD64:
            return NativeMachine::X64;
        case 0xAA64:
            return NativeMachine::Arm64;  // IMAGE_FILE_MACHINE_ARM64
        default:
            return NativeMachine::Other;
    }
}

template <typename Function>
Function kernel32_function(const char* name) {
    // Through void (*)(), the one function type a cast may pass through.
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// IsWow64Process2 (Windows 10 1709 and later) names the real processor also
// to an emulated process, which GetNativeSystemInfo does not on ARM64;
// GetMachineTypeAttributes (Windows 11) says whether x64 programs run there.
MachineFacts this_machine() {
    MachineFacts facts;
    using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    USHORT process = 0, native = 0;
    auto is_wow64_process2 = kernel32_function<IsWow64Process2Fn>("IsWow64Process2");
    if (is_wow64_process2 && is_wow64_process2(GetCurrentProcess(), &process, &native)) {
        facts.native = machine_of(native);
    } else {
        SYSTEM_INFO info{};
        GetNativeSystemInfo(&info);
        facts.native =
            info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? NativeMachine::X64
            : info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? NativeMachine::X86
                                                                          : NativeMachine::Other;
    }
    if (facts.native == NativeMachine::Arm64) {
        using GetMachineTypeAttributesFn = HRESULT(WINAPI*)(USHORT, int*);
        constexpr int USER_ENABLED = 0x1;  // MACHINE_ATTRIBUTES::UserEnabled
        auto attributes_of =
            kernel32_function<GetMachineTypeAttributesFn>("GetMachineTypeAttributes");
        int attributes = 0;
        facts.x64_emulated = attributes_of &&
                             attributes_of(IMAGE_FILE_MACHINE_AMD64, &attributes) == S_OK &&
                             (attributes & USER_ENABLED);
    }
    return facts;
}

// With names given, only those tests run: a quick look at one of them.
int run(const std::vector<std::string>& args) {
    std::wstring own(32768, L'\0');
    own.resize(GetModuleFileNameW(nullptr, own.data(), DWORD(own.size())));
    const std::wstring root = own.substr(0, own.find_last_of(L'\\'));
    const std::wstring results = root + L"\\results";
    Report report;

    std::optional<std::vector<std::string>> asked;
    std::string why_not;
    std::vector<std::string> chosen;
    for (const std::string& arg : args) {
        if (arg.starts_with("--halves=")) {
            asked = parse_halves(arg.substr(9));
            if (!asked) {
                report.say("run-tests: " + arg + " names no half; the halves are x64 and x86");
                return 2;
            }
        } else if (arg.starts_with("--why-not=")) {
            why_not = arg.substr(10);
        } else {
            chosen.push_back(arg);
        }
    }
    const std::vector<HalfPlan> halves = plan_halves(this_machine(), asked, why_not);

    std::vector<Entry> entries;
    std::vector<std::string> halves_not_run;
    for (const HalfPlan& half : halves) {
        const std::wstring folder = root + L"\\" + win::to_wide(half.name);
        bool listed = false;
        std::vector<Entry> list = read_list(folder + L"\\test-programs.txt", listed);
        if (!listed) {
            report.say("run-tests: test-programs.txt is missing in " + win::from_wide(folder) +
                       "; unpack the whole package");
            return 2;
        }
        if (!half.runs) {
            halves_not_run.push_back(half.name + ": " + half.why_not);
            continue;
        }
        for (Entry& e : list) {
            e.half = half.name;
            entries.push_back(std::move(e));
        }
    }
    // A name alone picks the test in each half, "x64/name" in one only.
    auto picks = [](const std::string& name, const Entry& e) {
        return name == e.test || name == e.half + "/" + e.test;
    };
    for (const std::string& name : chosen) {
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const Entry& e) { return e.run && picks(name, e); })) {
            report.say("run-tests: no test program named " + name +
                       " in the test-programs.txt of a half that runs here");
            return 2;
        }
    }
    if (!chosen.empty())
        std::erase_if(entries, [&](const Entry& e) {
            return std::none_of(chosen.begin(), chosen.end(),
                                [&](const std::string& name) { return picks(name, e); });
        });
    std::error_code ec;
    std::filesystem::remove_all(results, ec);
    for (const HalfPlan& half : halves)
        std::filesystem::create_directories(results + L"\\" + win::to_wide(half.name), ec);

    std::string why;
    if (!aside.take(why)) {
        report.say("run-tests: refusing to start: " + why + ". No test was run.");
        report.save(results + L"\\summary.txt");
        return 2;
    }
    SetConsoleCtrlHandler(on_control, TRUE);
    report.say("varnelo test package in " + win::from_wide(root));
    report.say(aside.what_was_done() + ".");

    std::size_t programs = 0;
    for (const Entry& e : entries) programs += e.run;
    std::size_t index = 0, passed_programs = 0;
    int tests = 0, passed = 0, failed = 0;
    std::vector<std::pair<std::string, SkippedTest>> skipped;
    std::vector<std::string> failures;
    ULONGLONG start = GetTickCount64();
    for (const Entry& e : entries) {
        if (!e.run) continue;
        if (interrupted) break;
        ++index;
        // Each half's programs find what they need beside themselves.
        const std::wstring folder = root + L"\\" + win::to_wide(e.half);
        const std::wstring exe = folder + L"\\" + win::to_wide(e.detail);
        const std::wstring stem = win::to_wide(e.half) + L"\\" + win::to_wide(e.test);
        const std::wstring xml = results + L"\\" + stem + L".xml";
        const std::wstring line = L"\"" + exe + L"\" \"--gtest_output=xml:" + xml + L"\"";
        ProgramOutcome outcome = run_program(exe, line, folder, results + L"\\" + stem + L".log",
                                             PROGRAM_LIMIT_MS, current);
        const std::string shown = e.half + " " + e.test;
        std::optional<JunitSummary> summary = read_junit(test::read_file(xml));

        std::string verdict;
        bool ok = outcome.started && !outcome.timed_out && outcome.status == 0u && summary &&
                  summary->failures == 0 && summary->errors == 0;
        if (!outcome.started)
            verdict = "FAILED   did not start: " + outcome.start_error;
        else if (outcome.timed_out)
            verdict = "FAILED   ended by force after " + seconds_text(PROGRAM_LIMIT_MS / 1000.0);
        else if (!summary)
            verdict = "FAILED   ended with status " + std::to_string(outcome.status.value_or(0)) +
                      " before writing its results";
        else if (!ok)
            verdict = "FAILED   " + std::to_string(summary->tests) + " tests, " +
                      std::to_string(summary->failures + summary->errors) + " failed, status " +
                      std::to_string(outcome.status.value_or(0));
        else
            verdict = "passed   " + std::to_string(summary->tests) + " tests" +
                      (summary->skipped.empty()
                           ? std::string()
                           : ", " + std::to_string(summary->skipped.size()) + " skipped");
        if (summary) {
            tests += summary->tests;
            passed += summary->passed();
            failed += summary->failures + summary->errors;
            for (const SkippedTest& s : summary->skipped) skipped.push_back({shown, s});
            for (const std::string& f : summary->failed) failures.push_back(shown + "  " + f);
        }
        if (!ok && (!summary || summary->failed.empty())) failures.push_back(shown);
        passed_programs += ok;
        char count[32];
        std::snprintf(count, sizeof count, "[%2zu/%zu] ", index, programs);
        report.say(count + padded(shown, 36) + padded(verdict, 34) + " " +
                   seconds_text(outcome.seconds));
    }
    const double total = double(GetTickCount64() - start) / 1000.0;

    std::size_t not_run = 0;
    for (const Entry& e : entries) not_run += !e.run;
    if (not_run) {
        report.say("");
        report.say("Not run from the package:");
        for (const Entry& e : entries)
            if (!e.run) report.say("  " + e.half + " " + e.test + ": " + e.detail);
    }
    if (!halves_not_run.empty()) {
        report.say("");
        report.say("Halves not run:");
        for (const std::string& h : halves_not_run) report.say("  " + h + ".");
    }
    if (!skipped.empty()) {
        report.say("");
        report.say("Skipped tests:");
        for (const auto& [program, s] : skipped)
            report.say("  " + program + "  " + s.name + ": " + s.reason);
    }
    if (!failures.empty()) {
        report.say("");
        report.say("Failed:");
        for (const std::string& f : failures) report.say("  " + f);
    }
    report.say("");
    if (interrupted)
        report.say("Interrupted: the programs after the one running were not started.");
    report.say("Summary: " + std::to_string(passed_programs) + " of " + std::to_string(programs) +
               " programs passed; " + std::to_string(tests) + " tests: " + std::to_string(passed) +
               " passed, " + std::to_string(skipped.size()) + " skipped, " +
               std::to_string(failed) + " failed; " + std::to_string(not_run) + " of " +
               std::to_string(programs + not_run) + " not run from the package; " +
               seconds_text(total) + ".");
    report.say("Results: " + win::from_wide(results) +
               " (a JUnit XML file and the output of each program, this summary in summary.txt).");

    bool restored = put_back_once();
    SetConsoleCtrlHandler(on_control, FALSE);
    if (restored)
        report.say(win::from_wide(CONFIG_DIR) + " is as it was before the run.");
    else
        report.say("run-tests: " + put_back_why + ".");
    report.save(results + L"\\summary.txt");
    if (!restored) return 3;
    return !interrupted && passed_programs == programs ? 0 : 1;
}

}  // namespace
}  // namespace varnelo::package

int main(int argc, char** argv) { return varnelo::package::run({argv + 1, argv + argc}); }
