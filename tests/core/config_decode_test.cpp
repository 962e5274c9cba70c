// Decoding a configuration file into the record: accepted value forms and the
// exact error texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "config/decode.hpp"
#include "config/default_config.hpp"
#include "config/yaml_reader.hpp"
#include "support/default_config_file.hpp"

namespace varnelo {
namespace {

// The five keys of a file, each as the text after "key:" (nothing: the key
// is left out), plus any further lines.
struct FileText {
    std::optional<std::string> cimco_path = " C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe";
    std::optional<std::string> fallback_program = " notepad";
    std::optional<std::string> output_path = " Z:\\Creo Settings TQR\\user1_6_0\\NC_OUT";
    std::optional<std::string> support_extensions = "\n- nc\n- h";
    std::optional<std::string> autoclose = " false";
    std::string extra;

    std::string text() const {
        std::string out;
        auto line = [&](const char* key, const std::optional<std::string>& value) {
            if (value) out += std::string(key) + ":" + *value + "\n";
        };
        line("cimco_path", cimco_path);
        line("fallback_program", fallback_program);
        line("output_path", output_path);
        line("support_extensions", support_extensions);
        line("autoclose", autoclose);
        return out + extra;
    }
};

// The record of the file FileText writes: the defaults for user1, with two
// extensions.
const test::RecordsFrom record{[] {
    AppConfig c = test::default_record("user1");
    c.support_extensions = {"nc", "h"};
    return c;
}()};

using Expected = std::variant<AppConfig, std::string>;  // the record, or the error text

struct Case {
    const char* name;
    std::string text;
    Expected expected;
};

template <class Change>
std::string file(Change change) {
    FileText f;
    change(f);
    return f.text();
}

// The rows of one key's table: the file with that key's value written as
// given, named by the value.
struct ValueOf {
    std::optional<std::string> FileText::*key;

    Case operator()(const char* value, Expected expected) const {
        FileText f;
        f.*key = std::string(" ") + value;
        return {value, f.text(), expected};
    }
};

Expected autoclose_is(bool on) {
    return record([&](AppConfig& c) { c.autoclose = on; });
}

Expected fallback_is(std::string text) {
    return record([&](AppConfig& c) { c.fallback_program = text; });
}

Expected extensions_are(std::vector<std::string> list) {
    return record([&](AppConfig& c) { c.support_extensions = list; });
}

std::string not_boolean(std::string found) {
    return "invalid type: " + found + ", expected a boolean for key `autoclose` in config.yml";
}

std::string not_string(std::string found, std::string key) {
    return "invalid type: " + found + ", expected a string for key `" + key + "` in config.yml";
}

void check(const Case& c) {
    auto tree = parse_config_text(c.text, "config.yml");
    ASSERT_TRUE(tree.has_value()) << c.name << ": " << tree.error().message;
    auto decoded = decode_config(*tree);
    if (const AppConfig* want = std::get_if<AppConfig>(&c.expected)) {
        ASSERT_TRUE(decoded.has_value()) << c.name << ": " << decoded.error().message;
        EXPECT_EQ(*decoded, *want) << c.name;
    } else {
        ASSERT_FALSE(decoded.has_value()) << c.name;
        EXPECT_EQ(decoded.error().message, std::get<std::string>(c.expected)) << c.name;
    }
}

TEST(ConfigDecode, Autoclose) {
    const ValueOf autoclose_case{&FileText::autoclose};
    const Case cases[] = {
        autoclose_case("true", autoclose_is(true)),
        autoclose_case("false", autoclose_is(false)),
        autoclose_case("yes", autoclose_is(true)),
        autoclose_case("'On'", autoclose_is(true)),
        autoclose_case("\"YES\"", autoclose_is(true)),
        autoclose_case("True", autoclose_is(true)),
        autoclose_case("'true'", autoclose_is(true)),
        autoclose_case("TRUE", autoclose_is(true)),
        autoclose_case("'1'", autoclose_is(true)),
        autoclose_case("2", autoclose_is(true)),
        autoclose_case("-1", autoclose_is(true)),
        autoclose_case("0.5", autoclose_is(true)),
        autoclose_case(".inf", autoclose_is(true)),
        autoclose_case(".nan", autoclose_is(true)),
        autoclose_case("off", autoclose_is(false)),
        autoclose_case("FALSE", autoclose_is(false)),
        autoclose_case("No", autoclose_is(false)),
        autoclose_case("'0'", autoclose_is(false)),
        autoclose_case("0", autoclose_is(false)),
        autoclose_case("0x0", autoclose_is(false)),
        autoclose_case("0.0", autoclose_is(false)),
        autoclose_case("-0.0", autoclose_is(false)),
        autoclose_case("1e400", autoclose_is(true)),
        autoclose_case("-1e400", autoclose_is(true)),
        autoclose_case("1e-400", autoclose_is(false)),
        autoclose_case("auto", not_boolean("string \"auto\"")),
        // The message shows the text lowercased, Cyrillic included.
        autoclose_case("AUTO", not_boolean("string \"auto\"")),
        autoclose_case("'ДА'", not_boolean("string \"да\"")),
        autoclose_case("' yes'", not_boolean("string \" yes\"")),
        autoclose_case("'Say \"Y\\es\"'", not_boolean("string \"say \\\"y\\\\es\\\"\"")),
        autoclose_case("''", not_boolean("string \"\"")),
        autoclose_case("", not_boolean("unit value")),
        autoclose_case("~", not_boolean("unit value")),
        autoclose_case("[true]", not_boolean("sequence")),
        autoclose_case("{on: 1}", not_boolean("map")),
    };
    for (const Case& c : cases) check(c);
}

TEST(ConfigDecode, TextFields) {
    const ValueOf fallback_case{&FileText::fallback_program};
    const Case cases[] = {
        fallback_case("123", fallback_is("123")),
        fallback_case("-5", fallback_is("-5")),
        fallback_case("0x10", fallback_is("16")),
        fallback_case("0o17", fallback_is("15")),
        fallback_case("2.50", fallback_is("2.5")),
        fallback_case("1.0", fallback_is("1")),
        fallback_case("1e3", fallback_is("1000")),
        fallback_case("-1.5e-3", fallback_is("-0.0015")),
        fallback_case(".inf", fallback_is("inf")),
        fallback_case("-Infinity", fallback_is("-inf")),
        fallback_case(".nan", fallback_is("NaN")),
        fallback_case("1e400", fallback_is("inf")),
        fallback_case("-1e400", fallback_is("-inf")),
        fallback_case("1e-400", fallback_is("0")),
        fallback_case("-1e-400", fallback_is("-0")),
        fallback_case("true", fallback_is("true")),
        fallback_case("False", fallback_is("False")),
        fallback_case("''", fallback_is("")),
        fallback_case("'~'", fallback_is("~")),
        fallback_case("C:\\Program Files\\Notepad++\\notepad++.exe",
                      fallback_is("C:\\Program Files\\Notepad++\\notepad++.exe")),
        fallback_case("\"tab\\there\"", fallback_is("tab\there")),
        fallback_case("", not_string("unit value", "fallback_program")),
        fallback_case("null", not_string("unit value", "fallback_program")),
        fallback_case("[notepad]", not_string("sequence", "fallback_program")),
        fallback_case("{a: b}", not_string("map", "fallback_program")),
        {"cimco_path null", file([](FileText& f) { f.cimco_path = " ~"; }),
         not_string("unit value", "cimco_path")},
        {"output_path list", file([](FileText& f) { f.output_path = "\n- a"; }),
         not_string("sequence", "output_path")},
        {"output_path from an alias", file([](FileText& f) {
             f.cimco_path = " &p D:\\shared";
             f.output_path = " *p";
         }),
         record([](AppConfig& c) { c.cimco_path = c.output_path = "D:\\shared"; })},
    };
    for (const Case& c : cases) check(c);
}

TEST(ConfigDecode, SupportExtensions) {
    const ValueOf extensions_case{&FileText::support_extensions};
    const Case cases[] = {
        extensions_case("[]", extensions_are({})),
        extensions_case("[nc, NC, Ч]", extensions_are({"nc", "NC", "Ч"})),
        extensions_case("[1, 2.0, true, 'h']", extensions_are({"1", "2", "true", "h"})),
        extensions_case("nc", "invalid type: string \"nc\", expected a sequence"),
        extensions_case("'a\"b\\c'", "invalid type: string \"a\\\"b\\\\c\", expected a sequence"),
        extensions_case("true", "invalid type: boolean `true`, expected a sequence"),
        extensions_case("5", "invalid type: integer `5`, expected a sequence"),
        extensions_case("-0x10", "invalid type: string \"-0x10\", expected a sequence"),
        extensions_case("2.5", "invalid type: floating point `2.5`, expected a sequence"),
        extensions_case("1e3", "invalid type: floating point `1000`, expected a sequence"),
        extensions_case("-.inf", "invalid type: floating point `-inf`, expected a sequence"),
        extensions_case("", "invalid type: unit value, expected a sequence"),
        extensions_case("{nc: 1}", "invalid type: map, expected a sequence"),
        extensions_case("[nc, eia, ~]", not_string("unit value", "support_extensions[2]")),
        extensions_case("[nc, [a]]", not_string("sequence", "support_extensions[1]")),
        extensions_case("[{}]", not_string("map", "support_extensions[0]")),
    };
    for (const Case& c : cases) check(c);
}

TEST(ConfigDecode, Keys) {
    const AppConfig base = record.base;
    const Case cases[] = {
        {"the default file", file([](FileText&) {}), base},
        {"extra keys",
         file([](FileText& f) { f.extra = "editor: vim\nnested:\n  cimco_path: x\n"; }), base},
        {"byte-order mark", "\xEF\xBB\xBF" + file([](FileText&) {}), base},
        {"keys in another order",
         "autoclose: true\nsupport_extensions: []\noutput_path: o\nfallback_program: "
         "f\ncimco_path: c\n",
         AppConfig{"c", "f", "o", {}, true}},
        {"a repeated key: the last value", file([](FileText& f) { f.extra = "autoclose: yes\n"; }),
         autoclose_is(true)},
        {"empty file", "", "missing field `cimco_path`"},
        {"root list", "- cimco_path: x\n", "missing field `cimco_path`"},
        {"root text", "cimco_path\n", "missing field `cimco_path`"},
        {"another letter case", "CIMCO_PATH: x\n" + file([](FileText& f) { f.cimco_path.reset(); }),
         "missing field `cimco_path`"},
        {"a key with a trailing space",
         "'cimco_path ': x\n" + file([](FileText& f) { f.cimco_path.reset(); }),
         "missing field `cimco_path`"},
        {"fallback_program missing", file([](FileText& f) { f.fallback_program.reset(); }),
         "missing field `fallback_program`"},
        {"the first missing field in field order", file([](FileText& f) {
             f.autoclose.reset();
             f.output_path.reset();
         }),
         "missing field `output_path`"},
        {"support_extensions missing", file([](FileText& f) { f.support_extensions.reset(); }),
         "missing field `support_extensions`"},
        {"autoclose missing", file([](FileText& f) { f.autoclose.reset(); }),
         "missing field `autoclose`"},
        {"a missing field before a wrong value", file([](FileText& f) {
             f.cimco_path = "";
             f.autoclose.reset();
         }),
         "missing field `autoclose`"},
        {"wrong values: the first in field order", "autoclose: auto\n" + file([](FileText& f) {
                                                       f.autoclose.reset();
                                                       f.output_path = " [x]";
                                                   }),
         not_string("sequence", "output_path")},
    };
    for (const Case& c : cases) check(c);
}

TEST(ConfigDecode, DefaultTextDecodesToTheDefaultRecord) {
    for (std::string login : {"user1", "Иванов Пётр", "ivan #2"}) {
        AppConfig def = default_config_for(login);
        std::string output_path = "Z:\\Creo Settings TQR\\" + login + "_6_0\\NC_OUT";
        if (login.find(" #") != std::string::npos) output_path = "'" + output_path + "'";
        auto tree = parse_config_text(test::default_file_text_with("output_path: " + output_path),
                                      "config.yml");
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ(decode_config(*tree), def) << login;
    }
}

TEST(ConfigDecode, WrongKindNamesTheFileOfTheValue) {
    auto tree = parse_config_text(file([](FileText& f) { f.autoclose = " auto"; }),
                                  "..\\..\\ProgramData\\brenwick\\Varnelo\\config.yml");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(decode_config(*tree).error().message,
              "invalid type: string \"auto\", expected a boolean for key `autoclose` in "
              "..\\..\\ProgramData\\brenwick\\Varnelo\\config.yml");
}

TEST(ConfigDecode, FloatText) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    struct FloatCase {
        double value;
        std::string text;
    };
    const FloatCase cases[] = {
        {2.5, "2.5"},
        {1.0, "1"},
        {1e3, "1000"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {-0.0015, "-0.0015"},
        {1.5e-7, "0.00000015"},
        {1e-7, "0.0000001"},
        {123456.789, "123456.789"},
        {1.2345678901234568e20, "123456789012345680000"},
        {1e21, "1000000000000000000000"},
        {0.0, "0"},
        {-0.0, "-0"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {1.7976931348623157e308, "17976931348623157" + std::string(292, '0')},
        {INF, "inf"},
        {-INF, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace varnelo
