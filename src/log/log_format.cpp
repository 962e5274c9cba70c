#include "log/log_format.hpp"

namespace varnelo {

std::string_view level_word(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "ERROR";
        case LogLevel::Warn:
            return "WARN ";
        case LogLevel::Info:
            return "INFO ";
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Trace:
            break;
    }
    return "TRACE";
}

namespace {

LogPieceStyle level_style(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return {"\x1b[0m\x1b[1m\x1b[31m", ATTR_RED};  // bold has no attribute
        case LogLevel::Warn:
            return {"\x1b[0m\x1b[33m", ATTR_RED | ATTR_GREEN};
        case LogLevel::Info:
            return {"\x1b[0m\x1b[32m", ATTR_GREEN};
        case LogLevel::Debug:
            return {"\x1b[0m\x1b[34m", ATTR_BLUE};
        case LogLevel::Trace:
            break;
    }
    return {"\x1b[0m\x1b[36m", ATTR_BLUE | ATTR_GREEN};
}

void append_indented_message(std::string& out, std::string_view message) {
    for (std::size_t start = 0;;) {
        std::size_t nl = message.find('\n', start);
        if (nl == std::string_view::npos) {
            out += message.substr(start);
            return;
        }
        out += message.substr(start, nl + 1 - start);
        out += CONTINUATION_INDENT;
        start = nl + 1;
    }
}

void set_piece(StyledPiece& piece, LogPieceStyle style, std::string_view text) {
    piece.ansi = style.ansi;
    piece.console_attr = style.console_attr;
    // clear + append keeps the capacity, like assign, without GCC 12's false -Wrestrict.
    piece.text.clear();
    piece.text.append(text);
}

}  // namespace

void format_record(const LogRecord& record, StyledText& pieces) {
    constexpr LogPieceStyle UNSTYLED{"", 0};
    bool has_target = !record.target.empty();
    pieces.resize(has_target ? 5 : 4);
    std::size_t i = 0;
    set_piece(pieces[i++], GREY_STYLE, "[");
    set_piece(pieces[i++], level_style(record.level), level_word(record.level));
    if (has_target) {
        StyledPiece& target = pieces[i++];
        set_piece(target, UNSTYLED, " ");
        target.text += record.target;
    }
    set_piece(pieces[i++], GREY_STYLE, "]");
    StyledPiece& body = pieces[i];
    set_piece(body, UNSTYLED, " ");
    append_indented_message(body.text, record.message);
    body.text += '\n';
}

}  // namespace varnelo
