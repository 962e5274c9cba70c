// The closing prompt's read when standard input is a pipe or a file: the
// tool takes one byte, and what follows stays for whoever reads next. (A
// console is discarded after the read; win_console_buffer_check.cpp shows it
// on a real console.)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/files.hpp"
#include "support/process.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

class WinPromptInput : public ::testing::Test {
protected:
    void SetUp() override {
        clean_config_dir();
        work_ = fresh_temp_dir(L"prompt-input");
        // No editor and no output folder: the run goes straight to the prompt.
        write_file(CONFIG_FILE_W, "cimco_path: ''\nfallback_program: ''\noutput_path: '" +
                                      win::from_wide(work_) +
                                      "\\missing'\nsupport_extensions: [nc]\nautoclose: false\n");
    }
    void TearDown() override { clean_config_dir(); }

    std::wstring work_;
};

// The rest of what the handle holds, read from the test's own handle after the run.
std::string rest_of(HANDLE h) {
    std::string rest;
    char buf[64];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) rest.append(buf, got);
    return rest;
}

TEST_F(WinPromptInput, OneByteIsTakenAndTheRestStays) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::string typed = "x\nrest";
    struct Source {
        const char* name;
        std::function<HANDLE()> open;  // an inheritable handle holding `typed`
    };
    const Source sources[] = {
        {"pipe",
         [&]() -> HANDLE {
             HANDLE read = nullptr, write = nullptr;
             if (!CreatePipe(&read, &write, &inherit, 0)) return nullptr;
             DWORD done = 0;
             WriteFile(write, typed.data(), DWORD(typed.size()), &done, nullptr);
             CloseHandle(write);
             return read;
         }},
        {"file",
         [&]() -> HANDLE {
             std::wstring path = work_ + L"\\input.txt";
             write_file(path, typed);
             HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
             return h == INVALID_HANDLE_VALUE ? nullptr : h;
         }},
    };
    for (const Source& source : sources) {
        HANDLE input = source.open();
        ASSERT_NE(input, nullptr) << source.name;
        ProcessOptions o;
        o.command_line = varnelo_command(L"");
        o.standard_input = input;
        ProcessResult r = run_process(o);
        EXPECT_FALSE(r.timed_out) << source.name;
        EXPECT_EQ(r.exit_code, 0u) << source.name;
        EXPECT_TRUE(r.out.ends_with("\nДанное окно можно закрыть."))
            << source.name << ": " << r.out;
        EXPECT_EQ(rest_of(input), "\nrest") << source.name;
        CloseHandle(input);
    }
}

}  // namespace
}  // namespace varnelo::test
