// The console layer on a real console: writing to a screen buffer of this
// process, in any output code page and through console attributes, read back
// cell by cell; and the closing prompt's read from the console's input. Wine
// gives a program a console only under a pseudo-terminal, so log_pty_test.sh
// runs this binary there (and fails on a skip); the test package runs it on
// Windows in the console the runner was started in.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "log/log_format.hpp"
#include "win/console.hpp"
#include "win/std_streams.hpp"

namespace varnelo::test {
namespace {

// A console screen buffer of this process; the test reads back what landed
// in its cells, characters and attributes.
class WinConsoleBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
        // Wine gives a console only under a pseudo-terminal, Windows only to a
        // program started from a console window (not with output to a CI log).
        if (buffer_ == INVALID_HANDLE_VALUE)
            GTEST_SKIP() << "no console to write to: under Wine run through log_pty_test.sh, "
                            "on Windows from a console window";
        SetConsoleTextAttribute(buffer_, SAVED);
        old_cp_ = GetConsoleOutputCP();
    }
    void TearDown() override {
        if (old_cp_) SetConsoleOutputCP(old_cp_);
        if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
    }

    std::wstring row_text(SHORT row, DWORD width) {
        std::wstring text(width, L' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterW(buffer_, text.data(), width, COORD{0, row}, &got);
        text.resize(got);
        return text;
    }
    std::vector<WORD> row_attributes(SHORT row, DWORD width) {
        std::vector<WORD> attrs(width);
        DWORD got = 0;
        ReadConsoleOutputAttribute(buffer_, attrs.data(), width, COORD{0, row}, &got);
        attrs.resize(got);
        return attrs;
    }

    static constexpr WORD SAVED = 0x0017;  // light grey on blue
    HANDLE buffer_ = INVALID_HANDLE_VALUE;
    UINT old_cp_ = 0;
};

TEST_F(WinConsoleBuffer, IsAConsole) {
    EXPECT_TRUE(win::is_terminal(buffer_));
    EXPECT_TRUE(win::is_console(buffer_));
    EXPECT_EQ(win::console_attributes(buffer_), SAVED);
}

TEST_F(WinConsoleBuffer, CyrillicReachesTheCellsWhateverTheCodePage) {
    for (UINT cp : {437u, 1251u, 65001u}) {
        ASSERT_TRUE(SetConsoleOutputCP(cp)) << cp;
        SetConsoleCursorPosition(buffer_, COORD{0, 0});
        ASSERT_TRUE(win::write_stream(buffer_, "Открытие УП"));
        EXPECT_EQ(row_text(0, 11), L"Открытие УП") << cp;
    }
}

TEST_F(WinConsoleBuffer, AttributePathColoursTheLevelAndKeepsTheBackground) {
    SetConsoleOutputCP(437);
    SetConsoleCursorPosition(buffer_, COORD{0, 0});
    StyledText pieces;
    format_record(LogRecord{LogLevel::Warn, "varnelo", "Ошибка"}, pieces);
    ASSERT_TRUE(win::write_with_attributes(buffer_, pieces, SAVED));

    const std::wstring line = L"[WARN  varnelo] Ошибка";
    EXPECT_EQ(row_text(0, DWORD(line.size())), line);
    std::vector<WORD> attrs = row_attributes(0, DWORD(line.size()));
    ASSERT_EQ(attrs.size(), line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        WORD expected = SAVED;
        if (i == 0 || i == 14)
            expected = 0x0018;  // grey brackets: intensity, blue kept
        else if (i >= 1 && i <= 5)
            expected = 0x0016;  // "WARN ": red and green
        EXPECT_EQ(attrs[i], expected) << "column " << i;
    }
    // The saved attributes are back for whatever comes next.
    EXPECT_EQ(win::console_attributes(buffer_), SAVED);
}

// Keys typed into this process's console, as a user would type them.
void type_keys(HANDLE input, std::wstring_view keys) {
    std::vector<INPUT_RECORD> events;
    for (wchar_t key : keys) {
        for (BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD event{};
            event.EventType = KEY_EVENT;
            event.Event.KeyEvent.bKeyDown = down;
            event.Event.KeyEvent.wRepeatCount = 1;
            event.Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
            event.Event.KeyEvent.uChar.UnicodeChar = key;
            events.push_back(event);
        }
    }
    DWORD written = 0;
    WriteConsoleInputW(input, events.data(), DWORD(events.size()), &written);
    // Wine's console queues written events on its own time; a user's keys are
    // all there before the tool reads. Wait until they are (at most 5 s).
    for (int i = 0; i < 500; ++i) {
        DWORD queued = 0;
        if (!GetNumberOfConsoleInputEvents(input, &queued) || queued >= written) break;
        Sleep(10);
    }
}

TEST(WinConsoleBufferInput, NothingTypedAtThePromptIsLeftForTheShell) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode))
        GTEST_SKIP() << "standard input is no console: under Wine run through log_pty_test.sh, "
                        "on Windows from a console window";
    ASSERT_TRUE(mode & ENABLE_LINE_INPUT);
    // A line whose rest the shell that started the tool would run, and a
    // second line typed ahead.
    for (std::wstring_view typed : {L"xecho INJECTED\r", L"\r", L"y\rmkdir canary\r"}) {
        FlushConsoleInputBuffer(input);
        type_keys(input, typed);
        win::wait_for_one_byte_of_input();
        // Only typed characters count, the key presses a reader would get:
        // the console queues events of its own (focus, a window resized by
        // the terminal, key releases) on its own time.
        INPUT_RECORD left[512];
        DWORD pending = 0;
        ASSERT_TRUE(PeekConsoleInputW(input, left, 512, &pending));
        DWORD keys = 0;
        std::string seen;
        for (DWORD i = 0; i < pending; ++i) {
            if (left[i].EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& key = left[i].Event.KeyEvent;
            if (!key.bKeyDown || key.uChar.UnicodeChar == 0) continue;
            seen += " " + std::to_string(key.uChar.UnicodeChar);
            ++keys;
        }
        EXPECT_EQ(keys, 0u) << "typed characters left after the prompt:" << seen;
        // The next reader gets the next line typed, nothing of the earlier ones.
        type_keys(input, L"next\r");
        char buf[256];
        DWORD got = 0;
        ASSERT_TRUE(ReadFile(input, buf, sizeof buf, &got, nullptr));
        EXPECT_EQ(std::string(buf, got), "next\r\n");
    }
}

}  // namespace
}  // namespace varnelo::test
