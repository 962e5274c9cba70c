// The mistakes people make when they edit config.yml by hand, in the order and
// under the names of "Частые ошибки в config.yml" in docs/README.ru.md. The
// guide quotes these messages word for word: when a row fails here, the guide
// must change with it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "config/decode.hpp"
#include "config/default_config.hpp"
#include "config/yaml_reader.hpp"
#include "config/yaml_writer.hpp"
#include "text/utf.hpp"

namespace varnelo {

// Failure output shows the record field by field.
void PrintTo(const AppConfig& c, std::ostream* os) {
    *os << "{cimco_path: \"" << c.cimco_path << "\", fallback_program: \"" << c.fallback_program
        << "\", output_path: \"" << c.output_path << "\", support_extensions: [";
    for (const std::string& e : c.support_extensions) *os << '"' << e << "\", ";
    *os << "], autoclose: " << (c.autoclose ? "true" : "false") << '}';
}

namespace {

// The file as the tool writes it for the login name ivanov.
const std::string GOOD_FILE = *config_to_yaml(default_config_for("ivanov"));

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

AppConfig good_record() {
    return {"C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe",
            "notepad",
            "Z:\\Creo Settings TQR\\ivanov_6_0\\NC_OUT",
            {"nc", "eia", "mpf", "spf", "tap", "pbg", "h"},
            false};
}

template <class Change>
AppConfig record(Change change) {
    AppConfig c = good_record();
    change(c);
    return c;
}

// The file does not parse: "Error: ..." and status 1, the file stays.
struct StopsTheRun {
    std::string message;
};
// The file parses but does not decode: the settings are reset to the defaults.
struct ResetsTheSettings {
    std::string message;
};
// The file loads, but into something other than what was meant.
using Outcome = std::variant<StopsTheRun, ResetsTheSettings, AppConfig>;

struct Mistake {
    const char* name;
    std::string text;
    Outcome outcome;
};

void check(const Mistake& m) {
    auto tree = parse_config_text(m.text, "config.yml");
    if (const auto* stops = std::get_if<StopsTheRun>(&m.outcome)) {
        ASSERT_FALSE(tree.has_value());
        EXPECT_EQ(tree.error().message, stops->message);
        return;
    }
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    auto decoded = decode_config(*tree);
    if (const auto* resets = std::get_if<ResetsTheSettings>(&m.outcome)) {
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().message, resets->message);
    } else {
        ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
        EXPECT_EQ(*decoded, std::get<AppConfig>(m.outcome));
    }
}

TEST(ConfigMistakes, WhatTheUserSees) {
    const Mistake mistakes[] = {
        // Ошибка 1. Табуляция в отступе: перед первым элементом списка
        {"tab before the first entry", with("- nc\n", "\t- nc\n"),
         StopsTheRun{
             "found character that cannot start any token at line 5 column 1 in config.yml"}},
        // Ошибка 1. Табуляция в отступе: перед параметром или следующим элементом
        {"tab before a key", with("autoclose", "\tautoclose"),
         StopsTheRun{
             "found a tab character that violates indentation at line 12 column 1 in config.yml"}},
        // Ошибка 2. Путь в двойных кавычках с одиночными обратными косыми чертами
        {"double quotes, unknown escape",
         with("C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe", "\"C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe\""),
         StopsTheRun{"found unknown escape character at line 1 column 16 in config.yml"}},
        // Ошибка 2. То же, когда за косой чертой идёт U, u или x
        {"double quotes, \\U",
         with("Z:\\Creo Settings TQR\\ivanov_6_0\\NC_OUT", "\"C:\\Users\\ivanov\\NC_OUT\""),
         StopsTheRun{"did not find expected hexdecimal number at line 3 column 19 in config.yml"}},
        // Ошибка 2, хуже всего: \n и \t в двойных кавычках - перевод строки и табуляция
        {"double quotes, \\n and \\t",
         with("Z:\\Creo Settings TQR\\ivanov_6_0\\NC_OUT", "\"C:\\new\\temp\""),
         // YAML reads \n and \t as C++ does: a line feed and a tab.
         record([](AppConfig& c) { c.output_path = "C:\new\temp"; })},
        // Ошибка 2, как исправить: одинарные кавычки
        {"single quotes", with("Z:\\Creo Settings TQR\\ivanov_6_0\\NC_OUT", "'C:\\new\\temp'"),
         record([](AppConfig& c) { c.output_path = "C:\\new\\temp"; })},
        // Ошибка 3. Нет пробела после двоеточия (сообщается строкой ниже)
        {"no space after the colon", with("fallback_program: ", "fallback_program:"),
         StopsTheRun{"could not find expected ':' at line 3 column 1 in config.yml"}},
        // Ошибка 3. Нет пробела после двоеточия в первой строке файла
        {"no space after the first colon", with("cimco_path: ", "cimco_path:"),
         StopsTheRun{
             "mapping values are not allowed in this context at line 2 column 17 in config.yml"}},
        // Ошибка 4. « #» внутри пути без кавычек
        {"hash in a plain path",
         with("Z:\\Creo Settings TQR\\ivanov_6_0\\NC_OUT", "Z:\\NC #2\\OUT"),
         record([](AppConfig& c) { c.output_path = "Z:\\NC"; })},
        // Ошибка 4, как исправить: одинарные кавычки
        {"hash in a quoted path",
         with("Z:\\Creo Settings TQR\\ivanov_6_0\\NC_OUT", "'Z:\\NC #2\\OUT'"),
         record([](AppConfig& c) { c.output_path = "Z:\\NC #2\\OUT"; })},
        // Ошибка 5. Файл сохранён не в UTF-8: «Юникод»
        {"saved as UTF-16", utf16le(GOOD_FILE), StopsTheRun{"stream did not contain valid UTF-8"}},
        // Ошибка 5. Файл сохранён не в UTF-8: ANSI с русскими буквами
        {"saved as cp1251", with("ivanov", "\xE8\xE2\xE0\xED\xEE\xE2"),
         StopsTheRun{"stream did not contain valid UTF-8"}},
        // Ошибка 6. Параметр записан дважды
        {"key written twice", std::string(GOOD_FILE) + "output_path: C:\\NC_OUT\n",
         record([](AppConfig& c) { c.output_path = "C:\\NC_OUT"; })},
        // Ошибка 7. support_extensions одной строкой через запятую
        {"extensions as one line",
         with("\n- nc\n- eia\n- mpf\n- spf\n- tap\n- pbg\n- h", " nc, tap"),
         ResetsTheSettings{"invalid type: string \"nc, tap\", expected a sequence"}},
        // Ошибка 7, как исправить: квадратные скобки
        {"extensions in brackets",
         with("\n- nc\n- eia\n- mpf\n- spf\n- tap\n- pbg\n- h", " [nc, tap]"),
         record([](AppConfig& c) {
             c.support_extensions = {"nc", "tap"};
         })},
        // Ошибка 8. Пустой элемент списка
        {"empty list entry", with("- eia\n", "-\n"),
         ResetsTheSettings{"invalid type: unit value, expected a string for key "
                           "`support_extensions[1]` in config.yml"}},
        // Ошибка 9. Элемент списка с лишним отступом
        {"list entry indented further", with("- eia\n", "  - eia\n"), record([](AppConfig& c) {
             c.support_extensions = {"nc - eia", "mpf", "spf", "tap", "pbg", "h"};
         })},
        // Ошибка 10. autoclose: да
        {"autoclose in Russian", with("autoclose: false", "autoclose: да"),
         ResetsTheSettings{
             "invalid type: string \"да\", expected a boolean for key `autoclose` in config.yml"}},
        // Ошибка 11. Имя параметра с заглавными буквами или с опечаткой
        {"key in capitals", with("cimco_path", "CIMCO_PATH"),
         ResetsTheSettings{"missing field `cimco_path`"}},
        // Ошибка 12. Параметр без значения
        {"key without a value", with("fallback_program: notepad", "fallback_program:"),
         ResetsTheSettings{"invalid type: unit value, expected a string for key `fallback_program` "
                           "in config.yml"}},
    };

    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.name);
        check(m);
    }
}

}  // namespace
}  // namespace varnelo
