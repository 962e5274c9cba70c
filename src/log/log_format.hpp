#pragma once
// The console log's line format and colours: what a record looks like, and
// whether and how it is styled. Pure functions; the console glue feeds them.

#include <cstdint>
#include <string>
#include <string_view>

#include "log/log.hpp"
#include "text/styled.hpp"

namespace varnelo {

/// How a piece of the record header is styled: ANSI form and console attribute.
struct LogPieceStyle {
    std::string_view ansi;       ///< reset, then the piece's own sequences
    std::uint16_t console_attr;  ///< foreground colour and intensity bits
};

/// The brackets around the header: black foreground, intense.
inline constexpr LogPieceStyle GREY_STYLE{"\x1b[0m\x1b[38;5;8m", ATTR_INTENSITY};

/// Indent of every continuation line of a multi-line message.
inline constexpr std::string_view CONTINUATION_INDENT = "    ";

/// The level word filled with spaces to five columns ("WARN ", "INFO ", ...).
std::string_view level_word(LogLevel level);

/// Fills `pieces` with the record: grey "[", level word, " target", grey "]",
/// then " ", the message with continuation lines indented, and "\n".
/// The pieces' strings are reused, so their capacity carries over.
void format_record(const LogRecord& record, StyledText& pieces);

}  // namespace varnelo
