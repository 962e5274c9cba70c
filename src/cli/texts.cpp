#include "cli/texts.hpp"

#include <algorithm>

#include "cli/version.hpp"
#include "text/unicode.hpp"

namespace varnelo {
namespace {

StyledPiece plain(std::string_view text) { return {"", 0, std::string(text)}; }
StyledPiece bold(std::string_view text) { return {"\x1b[1m", ATTR_INTENSITY, std::string(text)}; }
StyledPiece heading(std::string_view text) {
    return {"\x1b[1m\x1b[4m", ATTR_INTENSITY | ATTR_UNDERSCORE, std::string(text)};
}
StyledPiece error_label() { return {"\x1b[1m\x1b[31m", ATTR_INTENSITY | ATTR_RED, "error:"}; }
StyledPiece yellow(std::string_view text) {
    return {"\x1b[33m", ATTR_RED | ATTR_GREEN, std::string(text)};
}
StyledPiece green(std::string_view text) { return {"\x1b[32m", ATTR_GREEN, std::string(text)}; }

std::string long_form(FlagId id) { return std::string("--") += flag_spec(id).long_name; }

// A value piece that is empty would leave a bare pair of sequences behind.
void add_quoted(StyledText& out, StyledPiece piece) {
    if (!piece.text.empty()) out.push_back(std::move(piece));
}

void add_message(StyledText& out, const UsageError& e) {
    switch (e.kind) {
        case UsageErrorKind::UnknownLong:
        case UsageErrorKind::UnknownShort:
        case UsageErrorKind::UnexpectedWord:
            out.push_back(plain("unexpected argument '"));
            add_quoted(out, yellow(e.offending));
            out.push_back(plain("' found\n"));
            break;
        case UsageErrorKind::ValueAttached:
            out.push_back(plain("unexpected value '"));
            add_quoted(out, yellow(e.offending));
            out.push_back(plain("' for '"));
            out.push_back(bold(long_form(*e.flag)));
            out.push_back(plain("' found; no more were expected\n"));
            break;
        case UsageErrorKind::Repeated:
            out.push_back(plain("the argument '"));
            out.push_back(yellow(long_form(*e.flag)));
            out.push_back(plain("' cannot be used multiple times\n"));
            break;
    }
}

}  // namespace

StyledText help_text(std::string_view invocation) {
    StyledText out{heading("Usage:"), plain(" "),          bold(invocation), plain(" [OPTIONS]\n"),
                   plain("\n"),       heading("Options:"), plain("\n")};
    std::vector<const FlagSpec*> listed;
    for (const FlagSpec& f : FLAGS) listed.push_back(&f);
    std::sort(listed.begin(), listed.end(), [](const FlagSpec* a, const FlagSpec* b) {
        if (a->display_order != b->display_order) return a->display_order < b->display_order;
        return text::ascii_lower(a->short_name) < text::ascii_lower(b->short_name);
    });
    // "-x, --name": the help texts line up two spaces after the widest one.
    std::size_t widest = 0;
    for (const FlagSpec* f : listed) widest = std::max(widest, 6 + f->long_name.size());
    for (const FlagSpec* f : listed) {
        out.push_back(plain("  "));
        out.push_back(bold(std::string{'-', f->short_name}));
        out.push_back(plain(", "));
        out.push_back(bold(long_form(f->id)));
        std::string rest(widest - (6 + f->long_name.size()) + 2, ' ');
        rest += f->help;
        rest += '\n';
        out.push_back(plain(rest));
    }
    return out;
}

StyledText version_text() {
    return {plain(std::string(COMMAND_NAME) + " " + std::string(VERSION) + "\n")};
}

StyledText usage_error_text(const UsageError& error, std::string_view invocation) {
    StyledText out{error_label(), plain(" ")};
    add_message(out, error);
    if (error.suggestion) {
        out.push_back(plain("\n  "));
        out.push_back(green("tip:"));
        out.push_back(plain(" a similar argument exists: '"));
        out.push_back(green(long_form(*error.suggestion)));
        out.push_back(plain("'\n"));
    }
    out.push_back(plain("\n"));
    out.push_back(heading("Usage:"));
    out.push_back(plain(" "));
    out.push_back(bold(invocation));
    if (error.usage.empty()) out.push_back(plain(" [OPTIONS]"));
    for (FlagId id : error.usage) {
        out.push_back(plain(" "));
        out.push_back(bold(long_form(id)));
    }
    out.push_back(plain("\n\nFor more information, try '"));
    out.push_back(bold(long_form(FlagId::Help)));
    out.push_back(plain("'.\n"));
    return out;
}

}  // namespace varnelo
