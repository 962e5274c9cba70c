// The mistakes people make when they edit config.yml by hand, in the order and
// under the names of "Частые ошибки в config.yml" in docs/README.ru.md. The
// guide quotes these messages word for word, and each row looks for its
// message in the guide: a change of wording on either side fails here.
// Its "Указатель сообщений" lists every "Error: ..." line and debug record by
// its fixed start; every line the cases here produce must be listed there,
// and every entry there must be produced by a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/nul_byte.hpp"
#include "config/decode.hpp"
#include "config/default_config.hpp"
#include "config/read_config_file.hpp"
#include "config/store.hpp"
#include "config/yaml_reader.hpp"
#include "config/yaml_writer.hpp"
#include "handoff/editor_launch.hpp"
#include "process/command_line.hpp"
#include "support/accounts.hpp"
#include "support/default_config_file.hpp"
#include "support/fake_config_files.hpp"
#include "support/log_capture.hpp"
#include "support/started_process.hpp"
#include "text/utf.hpp"

namespace varnelo {

namespace {

// The file as the tool writes it for the login name ivanov.
const std::string GOOD_FILE = test::default_file_text("ivanov");
const std::string OUTPUT_PATH = "Z:\\Creo Settings TQR\\ivanov_6_0\\NC_OUT";
const std::string EXTENSIONS = "\n- nc\n- eia\n- mpf\n- spf\n- tap\n- pbg\n- h";

// The good file with one piece of it written differently.
std::string with(std::string_view from, std::string_view to) {
    std::string text(GOOD_FILE);
    std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the good file has no " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

// As Notepad saves it under "Юникод": UTF-16 little-endian after a byte-order mark.
std::string utf16le(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t unit : text::utf8_to_utf16(utf8)) {
        out.push_back(char(unit & 0xFF));
        out.push_back(char(unit >> 8));
    }
    return out;
}

// As Notepad saves it: CR LF line ends.
std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The record of the good file, and records that differ from it by a change.
AppConfig good_record() { return test::default_record("ivanov"); }
const test::RecordsFrom record{good_record()};

// The file does not parse: "Error: ..." and status 1, the file stays.
struct StopsTheRun {
    std::string message;
};
// The file parses but does not decode: the settings are reset to the defaults,
// and the reason is the debug record after the warning.
struct ResetsTheSettings {
    std::string message;
};
// The same file when config.yml.bak cannot be replaced: the decoding error
// ends the run instead.
struct StopsWithoutBackup {
    std::string message;
};
// The file loads, but into something other than what was meant (or into
// just what was meant: the forms that are fine).
using Outcome = std::variant<StopsTheRun, ResetsTheSettings, StopsWithoutBackup, AppConfig>;

struct Mistake {
    const char* name;
    std::string text;
    Outcome outcome;
};

// The guide as it is shipped, line ends and all: from the source tree, or,
// in the test package, from its test data beside the test programs (which
// the package's runner starts in its own folder).
const std::string& guide() {
    static const std::string text = [] {
        for (const std::string& path : {std::string(VARNELO_SOURCE_DIR) + "/docs/README.ru.md",
                                        std::string("test-data/docs/README.ru.md")}) {
            std::ifstream in(path, std::ios::binary);
            if (in)
                return std::string(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
        }
        return std::string();
    }();
    return text;
}

// The guide shows the line the user sees, whole, as a line of its own.
void expect_quoted(const std::string& line) {
    EXPECT_NE(guide().find(line + "\n"), std::string::npos) << "the guide does not quote\n" << line;
}

void check(const Mistake& m) {
    auto tree = parse_config_text(m.text, "config.yml");
    if (const auto* stops = std::get_if<StopsTheRun>(&m.outcome)) {
        ASSERT_FALSE(tree.has_value());
        EXPECT_EQ(tree.error().message, stops->message);
        expect_quoted("Error: " + stops->message);
        return;
    }
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    auto decoded = decode_config(*tree);
    if (const auto* resets = std::get_if<ResetsTheSettings>(&m.outcome)) {
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().message, resets->message);
        expect_quoted("[DEBUG varnelo] " + resets->message);
    } else if (const auto* kept = std::get_if<StopsWithoutBackup>(&m.outcome)) {
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().message, kept->message);
        expect_quoted("Error: " + kept->message);
    } else {
        ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
        EXPECT_EQ(*decoded, std::get<AppConfig>(m.outcome));
    }
}

TEST(ConfigMistakes, GuideIsRead) {
    ASSERT_NE(guide().find("Частые ошибки в config.yml"), std::string::npos);
}

const std::vector<Mistake>& mistakes() {
    static const std::vector<Mistake> table = {
        // Ошибка 1. Табуляция: перед первым элементом списка
        {"tab before the first entry", with("- nc\n", "\t- nc\n"),
         StopsTheRun{
             "found character that cannot start any token at line 5 column 1 in config.yml"}},
        // Ошибка 1. Табуляция в начале первой строки
        {"tab on line 1", with("cimco_path", "\tcimco_path"),
         StopsTheRun{
             "found character that cannot start any token at line 1 column 1 in config.yml"}},
        // Ошибка 1. Табуляция перед другим параметром или следующим элементом
        {"tab before a key", with("autoclose", "\tautoclose"),
         StopsTheRun{
             "found a tab character that violates indentation at line 12 column 1 in config.yml"}},
        {"tab before the second entry", with("- eia\n", "\t- eia\n"),
         StopsTheRun{
             "found a tab character that violates indentation at line 6 column 1 in config.yml"}},
        // Ошибка 2. Путь в двойных кавычках с одиночными обратными косыми чертами
        {"double quotes, unknown escape",
         with("C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe", "\"C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe\""),
         StopsTheRun{"found unknown escape character at line 1 column 16 in config.yml"}},
        // Ошибка 2. «Копировать как путь» в Проводнике, папка с русским именем
        {"copied as a path", with(OUTPUT_PATH, "\"D:\\УП\\Фреза\""),
         StopsTheRun{"found unknown escape character at line 3 column 17 in config.yml"}},
        // Ошибка 2. То же, когда за косой чертой идёт U, u или x
        {"double quotes, \\U", with(OUTPUT_PATH, "\"C:\\Users\\ivanov\\NC_OUT\""),
         StopsTheRun{"did not find expected hexdecimal number at line 3 column 19 in config.yml"}},
        // Ошибка 2, хуже всего: \n и \t в двойных кавычках - перевод строки и табуляция
        {"double quotes, \\n and \\t", with(OUTPUT_PATH, "\"C:\\new\\temp\""),
         // YAML reads \n and \t as C++ does: a line feed and a tab.
         record([](AppConfig& c) { c.output_path = "C:\new\temp"; })},
        // Ошибка 2, хуже всего: \N - следующая строка (U+0085)
        {"double quotes, \\N", with(OUTPUT_PATH, "\"D:\\NC_OUT\""),
         record([](AppConfig& c) { c.output_path = "D:\u0085C_OUT"; })},
        // Ошибка 2, как исправить: одинарные кавычки
        {"single quotes", with(OUTPUT_PATH, "'C:\\new\\temp'"),
         record([](AppConfig& c) { c.output_path = "C:\\new\\temp"; })},
        // Ошибка 3. Нет пробела после двоеточия (сообщается строкой ниже)
        {"no space after the colon", with("fallback_program: ", "fallback_program:"),
         StopsTheRun{"could not find expected ':' at line 3 column 1 in config.yml"}},
        // Ошибка 3. Нет пробела после двоеточия в первой строке файла
        {"no space after the first colon", with("cimco_path: ", "cimco_path:"),
         StopsTheRun{
             "mapping values are not allowed in this context at line 2 column 17 in config.yml"}},
        // Ошибка 4. Русская раскладка: «;» вместо «:»
        {"semicolon for the colon", with("fallback_program:", "fallback_program;"),
         StopsTheRun{"could not find expected ':' at line 3 column 1 in config.yml"}},
        {"semicolon for the first colon", with("cimco_path:", "cimco_path;"),
         StopsTheRun{
             "mapping values are not allowed in this context at line 2 column 17 in config.yml"}},
        // Ошибка 4. Неразрывный пробел после двоеточия
        {"no-break space after the colon", with("fallback_program: ", "fallback_program:\u00A0"),
         StopsTheRun{"could not find expected ':' at line 3 column 1 in config.yml"}},
        {"no-break space after the first colon", with("cimco_path: ", "cimco_path:\u00A0"),
         StopsTheRun{
             "mapping values are not allowed in this context at line 2 column 17 in config.yml"}},
        // Ошибка 4. Русская буква в имени параметра (о в оutput_path)
        {"Cyrillic letter in a key", with("output_path", "\u043Eutput_path"),
         ResetsTheSettings{"missing field `output_path`"}},
        // Ошибка 5. Пробел в начале первой строки
        {"space before line 1", with("cimco_path", " cimco_path"),
         StopsTheRun{"did not find expected <document start> at line 2 column 1 in config.yml"}},
        // Ошибка 6. « #» внутри пути без кавычек
        {"hash in a plain path", with(OUTPUT_PATH, "Z:\\NC #2\\OUT"),
         record([](AppConfig& c) { c.output_path = "Z:\\NC"; })},
        // Ошибка 6, как исправить: одинарные кавычки
        {"hash in a quoted path", with(OUTPUT_PATH, "'Z:\\NC #2\\OUT'"),
         record([](AppConfig& c) { c.output_path = "Z:\\NC #2\\OUT"; })},
        // Ошибка 7. Переменная среды в начале пути
        {"variable first", with(OUTPUT_PATH, "%TEMP%\\NC_OUT"),
         StopsTheRun{
             "found character that cannot start any token at line 3 column 14 in config.yml"}},
        // Ошибка 7. В кавычках или не в начале пути: остаётся как написано
        {"variable quoted", with(OUTPUT_PATH, "'%TEMP%\\NC_OUT'"),
         record([](AppConfig& c) { c.output_path = "%TEMP%\\NC_OUT"; })},
        {"variable inside", with(OUTPUT_PATH, "C:\\Users\\%USERNAME%\\NC_OUT"),
         record([](AppConfig& c) { c.output_path = "C:\\Users\\%USERNAME%\\NC_OUT"; })},
        // Ошибка 8. Файл сохранён не в UTF-8: «Юникод»
        {"saved as UTF-16", utf16le(GOOD_FILE), StopsTheRun{"stream did not contain valid UTF-8"}},
        // Ошибка 8. Файл сохранён не в UTF-8: ANSI с русскими буквами
        {"saved as cp1251", with("ivanov", "\xE8\xE2\xE0\xED\xEE\xE2"),
         StopsTheRun{"stream did not contain valid UTF-8"}},
        // Ошибка 9. Параметр записан дважды
        {"key written twice", std::string(GOOD_FILE) + "output_path: C:\\NC_OUT\n",
         record([](AppConfig& c) { c.output_path = "C:\\NC_OUT"; })},
        // Ошибка 10. support_extensions одной строкой через запятую
        {"extensions as one line", with(EXTENSIONS, " nc, tap"),
         ResetsTheSettings{"invalid type: string \"nc, tap\", expected a sequence"}},
        // Ошибка 10, как исправить: квадратные скобки
        {"extensions in brackets", with(EXTENSIONS, " [nc, tap]"), record([](AppConfig& c) {
             c.support_extensions = {"nc", "tap"};
         })},
        // Ошибка 11. Нет пробела после минуса (сообщается строкой ниже)
        {"no space after the dash", with("- eia\n", "-eia\n"),
         StopsTheRun{"could not find expected ':' at line 7 column 1 in config.yml"}},
        // Ошибка 12. Пустой элемент списка
        {"empty list entry", with("- eia\n", "-\n"),
         ResetsTheSettings{"invalid type: unit value, expected a string for key "
                           "`support_extensions[1]` in config.yml"}},
        // Ошибка 13. Элементы списка с разным отступом: дальше отступ меньше
        {"list entries indented less", with("- nc\n- eia\n", "  - nc\n  - eia\n"),
         StopsTheRun{"did not find expected key at line 7 column 1 in config.yml"}},
        // Ошибка 13. Дальше отступ больше: элементы сливаются
        {"list entry indented further", with("- eia\n", "  - eia\n"), record([](AppConfig& c) {
             c.support_extensions = {"nc - eia", "mpf", "spf", "tap", "pbg", "h"};
         })},
        // Ошибка 14. Расширение со звёздочкой
        {"wildcard extension", with("- nc\n", "- *.nc\n"),
         StopsTheRun{"did not find expected alphabetic or numeric character at line 5 column 4 "
                     "in config.yml"}},
        // Ошибка 14. В кавычках, с пробелом внутри кавычек: читается, но не совпадает
        {"wildcard extension quoted", with("- nc\n", "- '*.nc'\n"),
         record([](AppConfig& c) { c.support_extensions[0] = "*.nc"; })},
        {"space inside the quotes", with("- nc\n", "- 'nc '\n"),
         record([](AppConfig& c) { c.support_extensions[0] = "nc "; })},
        // Ошибка 15. autoclose: да
        {"autoclose in Russian", with("autoclose: false", "autoclose: да"),
         ResetsTheSettings{
             "invalid type: string \"да\", expected a boolean for key `autoclose` in config.yml"}},
        // Ошибка 16. Имя параметра с заглавными буквами или с опечаткой
        {"key in capitals", with("cimco_path", "CIMCO_PATH"),
         ResetsTheSettings{"missing field `cimco_path`"}},
        // Ошибка 17. Параметр без значения
        {"key without a value", with("fallback_program: notepad", "fallback_program:"),
         ResetsTheSettings{"invalid type: unit value, expected a string for key `fallback_program` "
                           "in config.yml"}},
        // Ошибка 18. Испорченный файл нельзя перенести в config.yml.bak
        {"undecodable, no backup", with("autoclose: false", "autoclose: auto"),
         StopsWithoutBackup{"invalid type: string \"auto\", expected a boolean for key "
                            "`autoclose` in config.yml"}},
        // Что ошибкой не является
        {"trailing backslash", with(OUTPUT_PATH, "D:\\УП\\Станок 1\\"),
         record([](AppConfig& c) { c.output_path = "D:\\УП\\Станок 1\\"; })},
        {"forward slashes", with(OUTPUT_PATH, "D:/УП/Станок 1"),
         record([](AppConfig& c) { c.output_path = "D:/УП/Станок 1"; })},
        {"network path", with(OUTPUT_PATH, "\\\\server\\share\\NC_OUT"),
         record([](AppConfig& c) { c.output_path = "\\\\server\\share\\NC_OUT"; })},
        {"trailing spaces", with("notepad\n", "notepad   \n"), good_record()},
        {"CRLF line ends", crlf(GOOD_FILE), good_record()},
        {"CRLF after a byte-order mark", "\xEF\xBB\xBF" + crlf(GOOD_FILE), good_record()},
    };
    return table;
}

TEST(ConfigMistakes, WhatTheUserSees) {
    for (const Mistake& m : mistakes()) {
        SCOPED_TRACE(m.name);
        check(m);
    }
}

// The index of messages, "Указатель сообщений": each entry is a line of its
// own, four spaces and then "Error: " or "[DEBUG varnelo] ", with "…" where
// the user's line has its own text (a line number, a path, a system message).
std::vector<std::string> index_entries() {
    std::vector<std::string> entries;
    const std::string& text = guide();
    std::size_t start = text.find("Указатель сообщений\n-------------------\n");
    if (start == std::string::npos) return entries;
    // The section ends where the next one begins, after two blank lines.
    std::size_t end = text.find("\n\n\n", start);
    std::string_view section = std::string_view(text).substr(start, end - start);
    while (!section.empty()) {
        std::size_t eol = section.find('\n');
        std::string_view line = section.substr(0, eol);
        section.remove_prefix(eol == std::string_view::npos ? section.size() : eol + 1);
        if (!line.ends_with('\r') &&
            (line.starts_with("    Error: ") || line.starts_with("    [DEBUG varnelo] ")))
            entries.emplace_back(line.substr(4));
    }
    return entries;
}

// An entry matches a line when its fixed pieces stand in the line in order,
// the first at its start and the last at its end ("…" last: anything may follow).
bool matches(std::string_view entry, std::string_view line) {
    static constexpr std::string_view ANY = "…";
    std::vector<std::string_view> pieces;
    for (std::size_t at; (at = entry.find(ANY)) != std::string_view::npos;) {
        pieces.push_back(entry.substr(0, at));
        entry.remove_prefix(at + ANY.size());
    }
    pieces.push_back(entry);
    if (pieces.size() == 1) return line == pieces[0];
    if (!line.starts_with(pieces.front())) return false;
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        std::size_t found = line.find(pieces[i], at);
        if (found == std::string_view::npos) return false;
        at = found + pieces[i].size();
    }
    return line.size() >= at + pieces.back().size() && line.ends_with(pieces.back());
}

// A line the user sees, and the case that made it.
struct Produced {
    std::string line;
    std::string by;
};

// Every debug record as its first line shows on the console, and the load
// error, if any, as the line the run ends with.
void add_run(std::vector<Produced>& out, const std::string& by, const test::Collect& log,
             const std::optional<std::string>& error = std::nullopt) {
    for (const test::Record& r : log.records)
        if (r.level == LogLevel::Debug)
            out.push_back({"[DEBUG varnelo] " + r.message.substr(0, r.message.find('\n')), by});
    if (error) out.push_back({"Error: " + *error, by});
}

// Texts the reader or decoding refuses beyond the numbered mistakes, each
// with the line it gives.
struct MoreMistake {
    const char* name;
    std::string text;
    std::string line;
};

const MoreMistake MORE_MISTAKES[] = {
    {"a list begun on the key's line", with(EXTENSIONS, " - nc"),
     "Error: block sequence entries are not allowed in this context at line 4 column 21 in "
     "config.yml"},
    {"a control character", with(OUTPUT_PATH, "D:\\NC\x01"),
     "Error: control characters are not allowed at line 3 column 19 in config.yml"},
    {"a word on a line of its own", GOOD_FILE + "junk\n",
     "Error: could not find expected ':' at line 14 column 1 in config.yml"},
    {"a flow list left open", with(EXTENSIONS, " [nc, tap"),
     "Error: did not find expected ',' or ']' at line 5 column 10 in config.yml"},
    {"a value begun with |", with(OUTPUT_PATH, "| x"),
     "Error: did not find expected comment or line break at line 3 column 16 in config.yml"},
    {"text after the closing quote", with(OUTPUT_PATH, "'D:\\NC' 2"),
     "Error: did not find expected key at line 3 column 22 in config.yml"},
    {"a quote inside single quotes", with(OUTPUT_PATH, "'C:\\O'Neil'"),
     "Error: did not find expected key at line 3 column 20 in config.yml"},
    {"a value begun with ]", with(OUTPUT_PATH, "]"),
     "Error: did not find expected node content at line 3 column 14 in config.yml"},
    {"a value begun with @", with(OUTPUT_PATH, "@NC"),
     "Error: found character that cannot start any token at line 3 column 14 in config.yml"},
    {"a value begun with *", with(OUTPUT_PATH, "*NC"),
     "Error: found undefined alias at line 3 column 14 in config.yml"},
    {"a double-quoted path ending in a backslash", with(OUTPUT_PATH, "\"Z:\\NC_OUT\\\""),
     "Error: found unexpected end of stream at line 13 column 1 in config.yml"},
    {"a value begun with ? ", with(OUTPUT_PATH, "? x"),
     "Error: mapping keys are not allowed in this context at line 3 column 14 in config.yml"},
    {"a colon and a space inside a value", with(OUTPUT_PATH, "D: NC"),
     "Error: mapping values are not allowed in this context at line 3 column 15 in config.yml"},
    {"a key indented", with("autoclose", "  autoclose"),
     "Error: mapping values are not allowed in this context at line 12 column 12 in config.yml"},
    {"two documents", GOOD_FILE + "---\n" + GOOD_FILE,
     "Error: Got 2 YAML documents, expected 1 in config.yml"},
    {"autoclose empty", with("autoclose: false", "autoclose:"),
     "[DEBUG varnelo] invalid type: unit value, expected a boolean for key `autoclose` in "
     "config.yml"},
    {"extensions without a value", with(EXTENSIONS, ""),
     "[DEBUG varnelo] invalid type: unit value, expected a sequence"},
    {"a path in braces", with(OUTPUT_PATH, "{NC}"),
     "[DEBUG varnelo] invalid type: map, expected a string for key `output_path` in config.yml"},
    {"a value of a lone tag", with(OUTPUT_PATH, "!"),
     "[DEBUG varnelo] invalid type: unit value, expected a string for key `output_path` in "
     "config.yml"},
    {"a value of a lone anchor", with(OUTPUT_PATH, "&a"),
     "[DEBUG varnelo] invalid type: unit value, expected a string for key `output_path` in "
     "config.yml"},
    {"a value begun with a comma", with(OUTPUT_PATH, ",x"),
     "Error: did not find expected node content at line 3 column 14 in config.yml"},
    {"a brace left open", with(OUTPUT_PATH, "{NC"),
     "Error: did not find expected ',' or '}' at line 4 column 19 in config.yml"},
    {"a key indented after an indented list",
     with(EXTENSIONS + "\nautoclose",
          "\n  - nc\n  - eia\n  - mpf\n  - spf\n  - tap\n  - pbg\n  - h\n  autoclose"),
     "Error: did not find expected '-' indicator at line 12 column 3 in config.yml"},
    {"text after the end of the document", GOOD_FILE + "...\nx: y\n",
     "Error: did not find expected <document start> at line 14 column 1 in config.yml"},
    {"a colon before a comma in brackets", with(EXTENSIONS, " [nc:, tap]"),
     "Error: found unexpected ':' at line 4 column 24 in config.yml"},
    {"a quoted value running into a document marker", with(OUTPUT_PATH, "'a\n---\nb'"),
     "Error: found unexpected document indicator at line 4 column 1 in config.yml"},
    {"a surrogate escape in double quotes", with(OUTPUT_PATH, "\"\\uD800\""),
     "Error: found invalid Unicode character escape code at line 3 column 17 in config.yml"},
    // A value begun with | or >: a block of text.
    {"a block of text with indentation 0", with(OUTPUT_PATH, "|0"),
     "Error: found an indentation indicator equal to 0 at line 3 column 15 in config.yml"},
    {"a block of text indented by a tab", with(OUTPUT_PATH, "|\n\tx"),
     "Error: found a tab character where an indentation space is expected at line 4 column 1 "
     "in config.yml"},
    // A value begun with !: a tag.
    {"a tag left open", with(OUTPUT_PATH, "!<abc"),
     "Error: did not find the expected '>' at line 3 column 19 in config.yml"},
    {"an empty tag", with(OUTPUT_PATH, "!<> x"),
     "Error: did not find expected tag URI at line 3 column 16 in config.yml"},
    {"a tag with a broken escape", with(OUTPUT_PATH, "!a%zz x"),
     "Error: did not find URI escaped octet at line 3 column 16 in config.yml"},
    {"a tag escaping a bad lead byte", with(OUTPUT_PATH, "!a%ff x"),
     "Error: found an incorrect leading UTF-8 octet at line 3 column 16 in config.yml"},
    {"a tag escaping a bad trailing byte", with(OUTPUT_PATH, "!a%c3%41 x"),
     "Error: found an incorrect trailing UTF-8 octet at line 3 column 19 in config.yml"},
    {"a tag with a character it cannot hold", with(OUTPUT_PATH, "!a^b x"),
     "Error: did not find expected whitespace or line break at line 3 column 16 in config.yml"},
    {"a tag of an unknown handle", with(OUTPUT_PATH, "!a!b x"),
     "Error: found undefined tag handle at line 3 column 14 in config.yml"},
    // A line begun with %: a directive.
    {"a directive without a name", "% x\n" + GOOD_FILE,
     "Error: could not find expected directive name at line 1 column 2 in config.yml"},
    {"a directive of an unknown name", "%FOO bar\n" + GOOD_FILE,
     "Error: found unknown directive name at line 1 column 5 in config.yml"},
    {"a variable on a line of its own", "%TEMP%\\NC\n" + GOOD_FILE,
     "Error: found unexpected non-alphabetical character at line 1 column 6 in config.yml"},
    {"a YAML directive without a point", "%YAML 1\n---\n" + GOOD_FILE,
     "Error: did not find expected digit or '.' character at line 1 column 8 in config.yml"},
    {"a YAML directive without a number", "%YAML x\n---\n" + GOOD_FILE,
     "Error: did not find expected version number at line 1 column 7 in config.yml"},
    {"a YAML directive of a long number", "%YAML 12345678901.1\n---\n" + GOOD_FILE,
     "Error: found extremely long version number at line 1 column 16 in config.yml"},
    {"a YAML directive followed by a word", "%YAML 1.1 x\n---\n" + GOOD_FILE,
     "Error: did not find expected comment or line break at line 1 column 11 in config.yml"},
    {"two YAML directives", "%YAML 1.1\n%YAML 1.1\n---\n" + GOOD_FILE,
     "Error: found duplicate %YAML directive at line 2 column 1 in config.yml"},
    {"a YAML directive of another version", "%YAML 2.0\n---\n" + GOOD_FILE,
     "Error: found incompatible YAML document at line 1 column 1 in config.yml"},
    {"a TAG directive of a bad handle", "%TAG !x\n---\n" + GOOD_FILE,
     "Error: did not find expected '!' at line 1 column 8 in config.yml"},
    {"a TAG directive without its prefix", "%TAG !a!b\n---\n" + GOOD_FILE,
     "Error: did not find expected whitespace at line 1 column 9 in config.yml"},
    {"two TAG directives of one handle", "%TAG !a! x\n%TAG !a! y\n---\n" + GOOD_FILE,
     "Error: found duplicate %TAG directive at line 2 column 1 in config.yml"},
    // The reader's own limits.
    {"lists nested too deep", "a: " + std::string(256, '[') + std::string(256, ']') + "\n",
     "Error: nesting deeper than 256 levels at line 1 column 259 in config.yml"},
    {"aliases that expand too far",
     "a: &a [x,x,x,x,x,x,x,x,x,x]\n"
     "b: &b [*a,*a,*a,*a,*a,*a,*a,*a,*a,*a]\n"
     "c: &c [*b,*b,*b,*b,*b,*b,*b,*b,*b,*b]\n"
     "d: &d [*c,*c,*c,*c,*c,*c,*c,*c,*c,*c]\n"
     "e: &e [*d,*d,*d,*d,*d,*d,*d,*d,*d,*d]\n"
     "f: &f [*e,*e,*e,*e,*e,*e,*e,*e,*e,*e]\n",
     "Error: document too large after expanding anchors and aliases at line 5 column 17 in "
     "config.yml"},
};

// The line a text gives: the reader's error, or decoding's reason.
std::string line_of(const std::string& text) {
    auto tree = parse_config_text(text, "config.yml");
    if (!tree) return "Error: " + tree.error().message;
    auto decoded = decode_config(*tree);
    if (!decoded) return "[DEBUG varnelo] " + decoded.error().message;
    return "(loads)";
}

// A program lookup that finds nothing anywhere: what a misspelt name gives.
IoError lookup_error(std::string_view program) {
    ProgramSearch nowhere;
    nowhere.path_exists = [](const std::string&) { return false; };
    std::expected<std::string, IoError> found = find_program_file(program, nowhere);
    return found ? IoError::fixed(ErrorKind::Other, "found " + *found) : found.error();
}

std::vector<Produced> produced_lines() {
    std::vector<Produced> out;
    for (const Mistake& m : mistakes()) {
        if (const auto* stops = std::get_if<StopsTheRun>(&m.outcome))
            out.push_back({"Error: " + stops->message, m.name});
        else if (const auto* resets = std::get_if<ResetsTheSettings>(&m.outcome))
            out.push_back({"[DEBUG varnelo] " + resets->message, m.name});
        else if (const auto* kept = std::get_if<StopsWithoutBackup>(&m.outcome))
            out.push_back({"Error: " + kept->message, m.name});
    }
    for (const MoreMistake& m : MORE_MISTAKES) out.push_back({m.line, m.name});

    // The store's own records, on a scripted folder.
    using test::FakeFolder;
    using test::Fault;
    using test::Step;
    const std::string file(CONFIG_PATH);
    const std::string users = with("autoclose: false", "autoclose: auto");
    auto defaults = [] { return default_config_for("ivanov"); };
    auto load = [&](const std::string& by, std::function<void(FakeFolder&)> set_up) {
        FakeFolder disk;
        set_up(disk);
        test::Collect log;
        std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
        add_run(out, by, log,
                loaded ? std::nullopt : std::optional<std::string>(loaded.error().message));
    };
    load("first run", [](FakeFolder&) {});
    load("no right to create the folder", [](FakeFolder& d) {
        d.folder_exists = false;
        d.faults = {{.step = Step::CreateDir, .code = 5}};
    });
    load("a full disk", [](FakeFolder& d) { d.faults = {{.step = Step::Write, .code = 112}}; });
    load("a folder at config.yml.new", [&](FakeFolder& d) { d.folders.insert(file + ".new"); });
    load("config.yml.new made meanwhile", [&](FakeFolder& d) {
        d.faults = {
            {.step = Step::Create, .before = [&](FakeFolder& f) { f.put(file + ".new", ""); }}};
    });
    load("an undecodable file", [&](FakeFolder& d) { d.put(file, users); });
    load("an undecodable file that cannot be moved", [&](FakeFolder& d) {
        d.put(file, users);
        d.faults = {{.step = Step::Move, .code = 32}};
    });
    load("a file without a key that cannot be moved", [&](FakeFolder& d) {
        d.put(file, with("cimco_path", "CIMCO_PATH"));
        d.faults = {{.step = Step::Move, .code = 5}};
    });
    load("no right to read", [&](FakeFolder& d) {
        d.put(file, GOOD_FILE);
        d.faults = {{.step = Step::Open, .code = 5}};
    });
    load("held open", [&](FakeFolder& d) {
        d.put(file, GOOD_FILE);
        d.faults = {{.step = Step::Open, .code = 32}};
    });
    load("too large",
         [&](FakeFolder& d) { d.put(file, "# " + std::string(CONFIG_SIZE_LIMIT, 'x') + "\n"); });
    // A file that holds nothing is deleted; the parse error it gave is its reason.
    load("a tab alone", [&](FakeFolder& d) { d.put(file, "\t"); });
    load("NUL bytes alone", [&](FakeFolder& d) { d.put(file, std::string("\0\n", 2)); });
    // A PC that several Windows users share: the file or its folder can be
    // changed by another user, or who may change it cannot be read.
    load("config.yml of another user", [&](FakeFolder& d) {
        d.put(file, GOOD_FILE);
        d.files[file].security = {test::alices()};
    });
    load("the folder of another user", [&](FakeFolder& d) {
        d.put(file, GOOD_FILE);
        d.folder_security_of[std::string(CONFIG_FOLDER)] = {test::alices()};
    });
    load("config.yml a hard link", [&](FakeFolder& d) {
        d.put(file, GOOD_FILE);
        d.files[file].security[0].names = 2;
    });
    load("who may change config.yml cannot be read", [&](FakeFolder& d) {
        d.put(file, GOOD_FILE);
        d.faults = {{.step = Step::Security, .code = 5}};
    });
    for (std::uint32_t code : {0u, 2u, 5u, 32u}) {
        FakeFolder disk;
        disk.put(file, GOOD_FILE);
        if (code) disk.faults = {{.step = Step::Delete, .code = code}};
        test::Collect log;
        reset_config(disk);
        add_run(out, "-r, error " + std::to_string(code), log);
    }
    for (bool found : {false, true}) {
        test::ScriptedStarter notepad{{found ? std::expected<StartedProcess, IoError>{}
                                             : std::unexpected(lookup_error("notepad"))},
                                      {}};
        test::Collect log;
        open_config(std::ref(notepad));
        add_run(out, found ? "-c" : "-c without Notepad", log);
    }

    // The editor and the fallback program.
    struct Launch {
        const char* name;
        std::expected<StartedProcess, IoError> editor, fallback;
    };
    auto os = [](std::uint32_t code) { return std::unexpected(IoError::os(code, "system says")); };
    const Launch launches[] = {
        {"cimco_path names a missing file", os(2), StartedProcess{}},
        {"cimco_path in a missing folder", os(3), StartedProcess{}},
        {"no right to run it", os(5), StartedProcess{}},
        {"cimco_path names a folder, under Wine", os(6), StartedProcess{}},
        {"cimco_path names a shortcut", os(193), StartedProcess{}},
        {"CIMCO Edit marked to run as administrator", os(740), StartedProcess{}},
        {"fallback_program fails as well", os(2), os(2)},
        {"cimco_path empty, fallback_program misspelt", std::unexpected(lookup_error("")),
         std::unexpected(lookup_error("notepadd"))},
        {"a NUL byte in cimco_path",
         std::unexpected(refuse_nul_bytes({std::string_view("C:\\x\0y.exe", 10)}).error()),
         StartedProcess{}},
        {"a quote in the path of cimco_path's batch file",
         std::unexpected(batch_command_line("C:\\a\"b\\run.bat", "D:\\NC\\1.nc").error()),
         StartedProcess{}},
        {"CIMCO Edit started", StartedProcess{}, {}},
    };
    for (const Launch& l : launches) {
        test::ScriptedStarter starter{{l.editor, l.fallback}, {}};
        test::Collect log;
        open_with_fallback("C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe", "notepad", "D:\\NC\\1.nc",
                           std::ref(starter));
        add_run(out, l.name, log);
    }
    return out;
}

TEST(ConfigMistakes, MoreMistakesGiveTheirLines) {
    for (const MoreMistake& m : MORE_MISTAKES) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(line_of(m.text), m.line);
    }
}

// Index entries for lines these cases cannot make: the run's own last
// resorts, a failed allocation, what only the Win32 layer says. The host test
// message_index holds them, and every other entry, to the sources.
const char* const MADE_ELSEWHERE[] = {
    "Error: out of memory",                  // main, when an allocation fails
    "Error: internal failure",               // main, for any other exception
    "Error: out of memory while parsing …",  // libyaml without memory
    "Error: out of memory while reading …",  // the reader without memory
    "Error: cannot set up the YAML parser",  // no memory for a parser
    "Error: cannot set up the YAML writer",  // no memory for an emitter
    "Error: cannot write YAML",              // the emitter without memory
    "Error: text is not valid UTF-8",        // an event without memory: the defaults are UTF-8
    "Error: could not read who may change configuration …: the object has no owner",  // win/
    // win/: the descriptor table of the Windows tests makes these.
    ("Error: could not read who may change configuration …: its security descriptor cannot be "
     "read: …"),
    "[DEBUG varnelo] config lock … not held: the wait ran out",  // the Windows store's lock
    "[DEBUG varnelo] config lock … not held: …",
    "[DEBUG varnelo] the path leads through a link to a file elsewhere, which is left alone",
};

bool made_elsewhere(const std::string& entry) {
    for (const char* e : MADE_ELSEWHERE)
        if (entry == e) return true;
    return false;
}

TEST(ConfigMistakes, EntriesMadeElsewhereAreEntries) {
    const std::vector<std::string> entries = index_entries();
    for (const char* e : MADE_ELSEWHERE)
        EXPECT_NE(std::find(entries.begin(), entries.end(), e), entries.end())
            << "not an index entry: " << e;
}

TEST(ConfigMistakes, TheIndexListsEveryLineAndNothingElse) {
    const std::vector<std::string> entries = index_entries();
    ASSERT_FALSE(entries.empty()) << "the guide has no index of messages";
    const std::vector<Produced> lines = produced_lines();
    // Every line a user can meet is in the index...
    for (const Produced& p : lines) {
        bool listed = false;
        for (const std::string& e : entries) listed = listed || matches(e, p.line);
        EXPECT_TRUE(listed) << "the index lists no entry for\n"
                            << p.line << "\n(from " << p.by << ")";
    }
    // ...and every entry there is a line some case makes.
    for (const std::string& e : entries) {
        if (made_elsewhere(e)) continue;
        bool made = false;
        for (const Produced& p : lines) made = made || matches(e, p.line);
        EXPECT_TRUE(made) << "no case produces the index entry\n" << e;
    }
}

TEST(ConfigMistakes, IndexEntriesMatchByTheirFixedPieces) {
    struct Row {
        const char* entry;
        const char* line;
        bool match;
    };
    const Row rows[] = {
        {"Error: a …", "Error: a b", true},
        {"Error: a …", "Error: b a", false},
        {"Error: … (os error 5)", "Error: denied. (os error 5)", true},
        {"Error: … (os error 5)", "Error: denied. (os error 50)", false},
        {"Error: … (os error 5)", "Error: (os error 5) denied.", false},
        {"Error: x … y … z", "Error: x 1 y 2 z", true},
        {"Error: x … y … z", "Error: x 1 z 2 y", false},
        {"Error: x … y", "Error: x y", false},
        {"[DEBUG varnelo] file not exists", "[DEBUG varnelo] file not exists", true},
        {"[DEBUG varnelo] file not exists", "[DEBUG varnelo] file not exists yet", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(matches(r.entry, r.line), r.match) << r.entry << " / " << r.line;
}

}  // namespace
}  // namespace varnelo
