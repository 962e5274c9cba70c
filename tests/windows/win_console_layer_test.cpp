// The console layer against real handles that are no console: the terminal
// test on pipes and files, byte-exact writes, missing handles, and the
// environment lookup. The console itself is checked under a pseudo-terminal
// (win_console_buffer_check.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/files.hpp"
#include "win/console.hpp"
#include "win/environment.hpp"

namespace varnelo::test {
namespace {

// Each case creates a one-instance byte-mode named pipe and opens its client end, so is_terminal
// judges a real pipe handle by its name; the expected values accept only the lowercase msys- or
// cygwin- prefix at the very start with a pty part, and neither case ever makes a pipe a console.
TEST(WinConsoleLayer, TerminalTestOnPipesAndFiles) {
    struct Case {
        std::wstring pipe_name;
        bool terminal;
    };
    const Case cases[] = {
        {L"msys-1888ae32e00d56aa-pty0-to-master", true},
        {L"cygwin-e022582115c10879-pty3-from-master", true},
        {L"msys-1888ae32e00d56aa-pipe-0x1", false},    // a shell pipe, but no pty
        {L"varnelo-msys-1888-pty0-to-master", false},  // must begin with the shell's prefix
        {L"MSYS-1888ae32e00d56aa-pty0-to-master", false},
    };
    for (const Case& c : cases) {
        // The local pipe namespace prefix turns the bare name into a path that both
        // CreateNamedPipeW and CreateFileW accept.
        std::wstring full = L"\\\\.\\pipe\\" + c.pipe_name;
        // The server must exist before the client opens with OPEN_EXISTING, or CreateFileW fails.
        HANDLE server = CreateNamedPipeW(full.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096,
                                         4096, 0, nullptr);
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
        HANDLE client = CreateFileW(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(client, INVALID_HANDLE_VALUE);
        EXPECT_EQ(win::is_terminal(client), c.terminal)
            << std::string(c.pipe_name.begin(), c.pipe_name.end());
        EXPECT_FALSE(win::is_console(client));
        CloseHandle(client);
        CloseHandle(server);
    }

    // An anonymous pipe has no name to match, so it must not count as a terminal.
    HANDLE r = nullptr, w = nullptr;
    ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
    EXPECT_FALSE(win::is_terminal(w));
    CloseHandle(r);
    CloseHandle(w);

    // A disk file fails every console query: no attributes (an empty optional, not a value) and no
    // virtual terminal mode.
    std::wstring file = fresh_temp_dir(L"log-layer") + L"\\out.txt";
    HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(win::is_terminal(f));
    EXPECT_FALSE(win::is_console(f));
    EXPECT_FALSE(win::console_attributes(f).has_value());
    EXPECT_FALSE(win::enable_virtual_terminal(f));
    CloseHandle(f);
}

TEST(WinConsoleLayer, FileGetsTheBytesUnchanged) {
    std::wstring file = fresh_temp_dir(L"log-layer-bytes") + L"\\out.txt";
    HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // The file must hold every byte of both writes in order, so a write that stopped part-way
    // would show as a shorter file.
    std::string big(200000, 'x');
    // The Cyrillic text's UTF-8 bytes must arrive unconverted, since read_file compares raw bytes.
    EXPECT_TRUE(win::write_stream(f, "Открытие УП\n"));
    EXPECT_TRUE(win::write_stream(f, big));
    CloseHandle(f);
    EXPECT_EQ(read_file(file), "Открытие УП\n" + big);
}

TEST(WinConsoleLayer, MissingHandlesFailWithoutCrashing) {
    // Null and INVALID_HANDLE_VALUE are the two forms an absent handle takes, and each call must
    // fail on both.
    for (HANDLE h : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
        EXPECT_FALSE(win::write_stream(h, "x"));
        EXPECT_FALSE(win::write_with_attributes(h, {{"", 0x0002, "x"}}, 0x0007));
        EXPECT_FALSE(win::is_terminal(h));
        EXPECT_FALSE(win::is_console(h));
        EXPECT_FALSE(win::enable_virtual_terminal(h));
    }
}

TEST(WinConsoleLayer, EnvironmentLookup) {
    SetEnvironmentVariableW(L"VARNELO_LOG_TEST", L"Значение");
    EXPECT_EQ(win::environment_variable(L"VARNELO_LOG_TEST"), "Значение");
    // An empty value is set, so the lookup gives "" and not nullopt.
    SetEnvironmentVariableW(L"VARNELO_LOG_TEST", L"");
    EXPECT_EQ(win::environment_variable(L"VARNELO_LOG_TEST"), "");  // set, but empty
    // Each 'я' is two bytes in UTF-8: 1000 characters give 2000 bytes.
    std::wstring longer(1000, L'я');
    SetEnvironmentVariableW(L"VARNELO_LOG_TEST", longer.c_str());
    EXPECT_EQ(win::environment_variable(L"VARNELO_LOG_TEST")->size(), 2000u);
    // A null value removes the variable, so the lookup then finds nothing.
    SetEnvironmentVariableW(L"VARNELO_LOG_TEST", nullptr);
    EXPECT_EQ(win::environment_variable(L"VARNELO_LOG_TEST"), std::nullopt);
}

}  // namespace
}  // namespace varnelo::test
