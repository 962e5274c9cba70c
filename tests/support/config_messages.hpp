#pragma once
// The forms a configuration load error can take, checked piece by piece: the
// fuzz target and the YAML test suite run hold every error they meet to them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnelo::test {

inline constexpr std::string_view CONFIG_FILE_NAME = "config.yml";
inline constexpr std::array<std::string_view, 5> CONFIG_FIELDS{
    "cimco_path", "fallback_program", "output_path", "support_extensions", "autoclose"};

// Reads a message from left to right; every step either consumes what it
// expects or leaves the position alone and says no.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool done() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }

    bool literal(std::string_view s) {
        if (!rest_.starts_with(s)) return false;
        rest_.remove_prefix(s.size());
        return true;
    }

    // Decimal digits without a leading zero (a lone "0" aside), as a number.
    bool number(std::uint64_t& out) {
        std::size_t n = 0;
        while (n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9') ++n;
        if (n == 0 || n > 18 || (n > 1 && rest_[0] == '0')) return false;
        out = 0;
        for (std::size_t i = 0; i < n; ++i) out = out * 10 + std::uint64_t(rest_[i] - '0');
        rest_.remove_prefix(n);
        return true;
    }

    // A value between grave accents: what decoding shows of a scalar.
    bool graved(std::string_view allowed) {
        if (!rest_.starts_with('`')) return false;
        std::size_t end = rest_.find('`', 1);
        if (end == std::string_view::npos || end == 1) return false;
        std::string_view inner = rest_.substr(1, end - 1);
        if (inner.find_first_not_of(allowed) != std::string_view::npos) return false;
        rest_.remove_prefix(end + 1);
        return true;
    }

    // A text in double quotes with its double quotes and backslashes escaped.
    bool quoted_text() {
        if (!rest_.starts_with('"')) return false;
        for (std::size_t i = 1; i < rest_.size(); ++i) {
            if (rest_[i] == '\\') {
                if (i + 1 == rest_.size() || (rest_[i + 1] != '\\' && rest_[i + 1] != '"'))
                    return false;
                ++i;
            } else if (rest_[i] == '"') {
                rest_.remove_prefix(i + 1);
                return true;
            }
        }
        return false;
    }

private:
    std::string_view rest_;
};

// An upper bound on the line and column a mark in the text can have.
struct Extent {
    std::uint64_t lines = 1;
    std::uint64_t code_points = 0;
};

inline Extent extent_of(std::string_view text) {
    Extent e;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) ++e.code_points;
        if (b == '\n' || b == '\r') ++e.lines;
        // NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR also end a line.
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
            ++e.lines;
        if (b == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) | 1) == 0xA9)
            ++e.lines;
    }
    return e;
}

// "<description> at line N column M in config.yml", the mark inside the text.
// The description is the parser's or one of the reader's own limits.
inline bool is_syntax_error(std::string_view message, std::string_view input) {
    std::size_t at = message.rfind(" at line ");
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view description = message.substr(0, at);
    for (char c : description)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    Cursor c(message.substr(at));
    std::uint64_t line = 0, column = 0;
    if (!c.literal(" at line ") || !c.number(line) || !c.literal(" column ") || !c.number(column) ||
        !c.literal(" in ") || !c.literal(CONFIG_FILE_NAME) || !c.done())
        return false;
    // The parser puts the end of a text without a final line break on a
    // line of its own, one past the last.
    Extent e = extent_of(input);
    return line >= 1 && column >= 1 && line <= e.lines + 1 && column <= e.code_points + 1;
}

inline bool is_document_count_error(std::string_view message) {
    Cursor c(message);
    std::uint64_t documents = 0;
    return c.literal("Got ") && c.number(documents) && documents >= 2 &&
           c.literal(" YAML documents, expected 1 in ") && c.literal(CONFIG_FILE_NAME) && c.done();
}

inline bool is_missing_field(std::string_view message) {
    for (std::string_view field : CONFIG_FIELDS)
        if (message == "missing field `" + std::string(field) + "`") return true;
    return false;
}

inline bool kind_word(Cursor& c) {
    return c.literal("unit value") || c.literal("sequence") || c.literal("map");
}

// "`support_extensions[i]`" with a decimal index.
inline bool list_entry_key(Cursor& c) {
    std::uint64_t index = 0;
    return c.literal("`support_extensions[") && c.number(index) && c.literal("]`");
}

inline bool is_wrong_kind(std::string_view message) {
    Cursor c(message);
    if (!c.literal("invalid type: ")) return false;

    // The list itself is not a list: no key, no file name.
    {
        Cursor s = c;
        bool found = s.literal("string ")           ? s.quoted_text()
                     : s.literal("boolean ")        ? (s.literal("`true`") || s.literal("`false`"))
                     : s.literal("integer ")        ? s.graved("-0123456789")
                     : s.literal("floating point ") ? s.graved("-.0123456789infNa")
                                                    : (s.literal("unit value") || s.literal("map"));
        if (found && s.literal(", expected a sequence") && s.done()) return true;
    }
    // A text field or a list entry: every scalar converts, so only null, a
    // list or a mapping can be wrong there.
    {
        Cursor s = c;
        if (kind_word(s) && s.literal(", expected a string for key ")) {
            bool key = list_entry_key(s) || s.literal("`cimco_path`") ||
                       s.literal("`fallback_program`") || s.literal("`output_path`");
            if (key && s.literal(" in ") && s.literal(CONFIG_FILE_NAME) && s.done()) return true;
        }
    }
    // autoclose: also a text that names no truth value.
    {
        Cursor s = c;
        bool found = s.literal("string ") ? s.quoted_text() : kind_word(s);
        if (found && s.literal(", expected a boolean for key `autoclose` in ") &&
            s.literal(CONFIG_FILE_NAME) && s.done())
            return true;
    }
    return false;
}

/// What a reader error is, given the text it was read from (after any BOM).
enum class ReaderMessage { NotUtf8, Syntax, DocumentCount, Other };

inline ReaderMessage reader_message_kind(std::string_view message, std::string_view text) {
    if (message == "stream did not contain valid UTF-8") return ReaderMessage::NotUtf8;
    if (is_syntax_error(message, text)) return ReaderMessage::Syntax;
    if (is_document_count_error(message)) return ReaderMessage::DocumentCount;
    return ReaderMessage::Other;
}

/// A decoding error of a documented form.
inline bool is_decoding_message(std::string_view message) {
    return is_missing_field(message) || is_wrong_kind(message);
}

}  // namespace varnelo::test
