// The console layer on a real console: writing to a screen buffer of this
// process, in any output code page and through console attributes, read back
// cell by cell. Wine gives a program a console only under a pseudo-terminal,
// so log_pty_test.sh runs this binary there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/log_format.hpp"
#include "win/console.hpp"

namespace varnelo::test {
namespace {

// A console screen buffer of this process; the test reads back what landed
// in its cells, characters and attributes.
class ConsoleBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(buffer_, INVALID_HANDLE_VALUE) << "no console: run under a pseudo-terminal";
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

TEST_F(ConsoleBuffer, IsAConsole) {
    EXPECT_TRUE(win::is_terminal(buffer_));
    EXPECT_TRUE(win::is_console(buffer_));
    EXPECT_EQ(win::console_attributes(buffer_), SAVED);
}

TEST_F(ConsoleBuffer, CyrillicReachesTheCellsWhateverTheCodePage) {
    for (UINT cp : {437u, 1251u, 65001u}) {
        ASSERT_TRUE(SetConsoleOutputCP(cp)) << cp;
        SetConsoleCursorPosition(buffer_, COORD{0, 0});
        ASSERT_TRUE(win::write_stream(buffer_, "Открытие УП"));
        EXPECT_EQ(row_text(0, 11), L"Открытие УП") << cp;
    }
}

TEST_F(ConsoleBuffer, AttributePathColoursTheLevelAndKeepsTheBackground) {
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
        if (i == 0 || i == 14) expected = 0x0018;       // grey brackets: intensity, blue kept
        else if (i >= 1 && i <= 5) expected = 0x0016;  // "WARN ": red and green
        EXPECT_EQ(attrs[i], expected) << "column " << i;
    }
    // The saved attributes are back for whatever comes next.
    EXPECT_EQ(win::console_attributes(buffer_), SAVED);
}

}  // namespace
}  // namespace varnelo::test
