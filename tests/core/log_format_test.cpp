// The record line format and its styled forms.
#include "log/log_format.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace varnelo {
namespace {

LogRecord record(LogLevel level, std::string_view message, std::string_view target = "varnelo") {
    return LogRecord{level, target, message};
}

std::string plain(const LogRecord& r) {
    StyledText pieces;
    format_record(r, pieces);
    return render_plain(pieces);
}

std::string ansi(const LogRecord& r) {
    StyledText pieces;
    format_record(r, pieces);
    return render_ansi(pieces);
}

TEST(LogFormat, PlainLines) {
    struct Case {
        LogLevel level;
        std::string_view message;
        std::string_view target;
        std::string expected;
    };
    const Case cases[] = {
        {LogLevel::Info, "Открытие УП в Cimco Edit", "varnelo",
         "[INFO  varnelo] Открытие УП в Cimco Edit\n"},
        {LogLevel::Error, "x", "varnelo", "[ERROR varnelo] x\n"},
        {LogLevel::Warn, "x", "varnelo", "[WARN  varnelo] x\n"},
        {LogLevel::Debug, "x", "varnelo", "[DEBUG varnelo] x\n"},
        {LogLevel::Trace, "x", "varnelo", "[TRACE varnelo] x\n"},
        // Every line after the first starts with four spaces.
        {LogLevel::Debug, "Err(\n    (),\n)", "varnelo",
         "[DEBUG varnelo] Err(\n        (),\n    )\n"},
        {LogLevel::Info, "a\n\nb", "varnelo", "[INFO  varnelo] a\n    \n    b\n"},
        {LogLevel::Info, "", "varnelo", "[INFO  varnelo] \n"},
        // Carriage returns are the message's own business; only line feeds continue.
        {LogLevel::Info, "a\r\nb", "varnelo", "[INFO  varnelo] a\r\n    b\n"},
        // A record without a target skips the target piece with its space.
        {LogLevel::Warn, "x", "", "[WARN ] x\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain(record(c.level, c.message, c.target)), c.expected) << c.message;
}

TEST(LogFormat, AnsiBytesOfEachLevel) {
    const std::string open = "\x1b[0m\x1b[38;5;8m[\x1b[0m";
    const std::string close = "\x1b[0m\x1b[38;5;8m]\x1b[0m";
    const std::pair<LogLevel, std::string> cases[] = {
        {LogLevel::Error, "\x1b[0m\x1b[1m\x1b[31mERROR\x1b[0m"},
        {LogLevel::Warn, "\x1b[0m\x1b[33mWARN \x1b[0m"},
        {LogLevel::Info, "\x1b[0m\x1b[32mINFO \x1b[0m"},
        {LogLevel::Debug, "\x1b[0m\x1b[34mDEBUG\x1b[0m"},
        {LogLevel::Trace, "\x1b[0m\x1b[36mTRACE\x1b[0m"},
    };
    for (const auto& [level, word] : cases) {
        // Target, separators and message stay unstyled, continuation lines included.
        EXPECT_EQ(ansi(record(level, "Файл\nвторая")),
                  open + word + " varnelo" + close + " Файл\n    вторая\n")
            << level_word(level);
    }
}

// The line as a console shows it through attributes: under each character
// of the line the foreground attribute it is written in, one hex digit, or
// '.' where the console's own colours stay.
std::string attribute_line(const LogRecord& r) {
    StyledText pieces;
    format_record(r, pieces);
    std::string out;
    for (const StyledPiece& p : pieces)
        out.append(p.text.size(), p.console_attr == 0   ? '.'
                                  : p.console_attr < 16 ? "0123456789abcdef"[p.console_attr]
                                                        : '?');
    return out;
}

TEST(LogFormat, ConsoleAttributesOfEachLevel) {
    // "[LEVEL varnelo] m\n": grey brackets (intensity alone), the level word
    // in its colour, target, separators and message unstyled.
    const std::pair<LogLevel, std::string> cases[] = {
        {LogLevel::Error, "844444........8..."}, {LogLevel::Warn, "866666........8..."},
        {LogLevel::Info, "822222........8..."},  {LogLevel::Debug, "811111........8..."},
        {LogLevel::Trace, "833333........8..."},
    };
    for (const auto& [level, attributes] : cases) {
        EXPECT_EQ(plain(record(level, "m")),
                  "[" + std::string(level_word(level)) + " varnelo] m\n");
        EXPECT_EQ(attribute_line(record(level, "m")), attributes) << level_word(level);
    }
    // Continuation lines stay unstyled, and so does a record without target.
    EXPECT_EQ(attribute_line(record(LogLevel::Info, "a\nb")), "822222........8.........");
    EXPECT_EQ(attribute_line(record(LogLevel::Warn, "x", "")), "8666668...");
}

TEST(LogFormat, ReusedPiecesCarryNothingOver) {
    // The same pieces hold a long debug record, then a short info one without target.
    StyledText pieces;
    format_record(record(LogLevel::Debug, std::string(300, 'x') + "\nend"), pieces);
    format_record(record(LogLevel::Info, "ok", ""), pieces);
    EXPECT_EQ(
        render_ansi(pieces),
        "\x1b[0m\x1b[38;5;8m[\x1b[0m\x1b[0m\x1b[32mINFO \x1b[0m\x1b[0m\x1b[38;5;8m]\x1b[0m ok\n");
}

}  // namespace
}  // namespace varnelo
