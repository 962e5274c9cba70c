// The YAML file form: the exact text written for a record, and how texts read
// back into trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "config/decode.hpp"
#include "config/default_config.hpp"
#include "config/yaml_reader.hpp"
#include "config/yaml_writer.hpp"
#include "support/default_config_file.hpp"
#include "text/utf.hpp"

namespace varnelo {

// Failure output shows trees in a compact flow form.
void PrintTo(const ConfigValue& v, std::ostream* os) {
    if (v.is_null())
        *os << "null";
    else if (const bool* b = v.as_bool())
        *os << (*b ? "true" : "false");
    else if (const std::int64_t* i = v.as_int())
        *os << "int " << *i;
    else if (const double* f = v.as_float())
        *os << "float " << *f;
    else if (const std::string* s = v.as_text())
        *os << '"' << *s << '"';
    else if (const ConfigValue::List* l = v.as_list()) {
        *os << '[';
        for (const ConfigValue& e : *l) PrintTo(e, os), *os << ", ";
        *os << ']';
    } else if (const ConfigValue::Mapping* m = v.as_mapping()) {
        *os << '{';
        for (const ConfigEntry& e : *m) *os << e.key << ": ", PrintTo(e.value, os), *os << ", ";
        *os << '}';
    }
}

namespace {

ConfigValue value(ConfigValue::Data data) {
    ConfigValue v;
    v.data = std::move(data);
    return v;
}
ConfigValue null_v() { return ConfigValue{}; }
ConfigValue b(bool x) { return value(x); }
ConfigValue i(std::int64_t x) { return value(x); }
ConfigValue f(double x) { return value(x); }
ConfigValue t(std::string x) { return value(std::move(x)); }
ConfigValue list(std::initializer_list<ConfigValue> items) {
    return value(ConfigValue::List(items));
}
ConfigValue map(std::initializer_list<ConfigEntry> entries) {
    return value(ConfigValue::Mapping(entries));
}

TEST(ConfigYaml, DefaultRecordText) {
    struct Case {
        std::string login;
        std::string output_path_line;
    };
    auto private_use = [](char32_t from, char32_t to) {
        std::string out;
        for (char32_t cp = from; cp <= to; ++cp) text::append_utf8(out, cp);
        return out;
    };
    const Case cases[] = {
        {"user1", "output_path: Z:\\Creo Settings TQR\\user1_6_0\\NC_OUT"},
        {"Иванов Пётр", "output_path: Z:\\Creo Settings TQR\\Иванов Пётр_6_0\\NC_OUT"},
        {"unknown", "output_path: Z:\\Creo Settings TQR\\unknown_6_0\\NC_OUT"},
        // " #" would start a comment in a plain text.
        {"ivan #2", "output_path: 'Z:\\Creo Settings TQR\\ivan #2_6_0\\NC_OUT'"},
        {"o'neil #1", "output_path: 'Z:\\Creo Settings TQR\\o''neil #1_6_0\\NC_OUT'"},
        // A hash with no space before it is plain text.
        {"ivan#2", "output_path: Z:\\Creo Settings TQR\\ivan#2_6_0\\NC_OUT"},
        // Characters beyond U+FFFF are written as they are, in every style.
        {"ivan😀", "output_path: Z:\\Creo Settings TQR\\ivan😀_6_0\\NC_OUT"},
        {"\U00010000",
         "output_path: Z:\\Creo Settings TQR\\\U00010000_6_0\\NC_OUT"},  // the first of them
        {"𝔸😀 #1", "output_path: 'Z:\\Creo Settings TQR\\𝔸😀 #1_6_0\\NC_OUT'"},
        {"\x01😀", "output_path: \"Z:\\\\Creo Settings TQR\\\\\\x01😀_6_0\\\\NC_OUT\""},
        // However long, a line is never wrapped.
        {"a login name long enough to take the path past eighty columns",
         "output_path: Z:\\Creo Settings TQR\\a login name long enough to take the path "
         "past eighty columns_6_0\\NC_OUT"},
        // A private-use letter of the user's own stays as it is too.
        {"\uE000😀", "output_path: Z:\\Creo Settings TQR\\\uE000😀_6_0\\NC_OUT"},
        // The first and the last private-use character can stand in too; only
        // when every one is taken are the characters beyond U+FFFF escaped.
        {private_use(0xE001, 0xF8FF) + "😀",
         "output_path: Z:\\Creo Settings TQR\\" + private_use(0xE001, 0xF8FF) + "😀_6_0\\NC_OUT"},
        {private_use(0xE000, 0xF8FE) + "😀",
         "output_path: Z:\\Creo Settings TQR\\" + private_use(0xE000, 0xF8FE) + "😀_6_0\\NC_OUT"},
        {private_use(0xE000, 0xF8FF) + "😀", "output_path: \"Z:\\\\Creo Settings TQR\\\\" +
                                                private_use(0xE000, 0xF8FF) +
                                                "\\U0001F600_6_0\\\\NC_OUT\""},
    };
    for (const Case& c : cases) {
        auto text = config_to_yaml(default_config_for(c.login));
        ASSERT_TRUE(text.has_value()) << c.login.substr(0, 40);
        EXPECT_EQ(*text, test::default_file_text_with(c.output_path_line)) << c.login.substr(0, 40);
    }
}

TEST(ConfigYaml, RecordsReadBackEqual) {
    AppConfig base = default_config_for("user1");
    const test::RecordsFrom with{base};
    const AppConfig records[] = {
        base,
        default_config_for("Иванов"),
        default_config_for("ivan #2"),
        default_config_for("o'neil #1"),
        default_config_for("ivan😀"),
        with([](AppConfig& c) { c.autoclose = true; }),
        with([](AppConfig& c) { c.support_extensions.clear(); }),
        // Texts that would read as another kind, or not at all, when plain.
        with([](AppConfig& c) {
            c.cimco_path = "true";
            c.fallback_program = "123";
            c.output_path = "";
            c.support_extensions = {"~", "null", "1.0", "0x1F", ".inf", "nan", "", "False"};
        }),
        with([](AppConfig& c) {
            c.cimco_path = " leading and trailing ";
            c.fallback_program = "two\nlines";
            c.output_path = "- dash: colon # hash 'single' \"double\" \\ \t tab";
            c.support_extensions = {"[flow]", "{map}", "&anchor", "*alias", "!tag", "%", "@", "`"};
        }),
        with([](AppConfig& c) {
            c.output_path = std::string(5000, 'x') + " " + std::string(5000, 'y');
        }),
        with([](AppConfig& c) { c.cimco_path = std::string("nul\0byte and \x7f", 14); }),
        // Characters beyond U+FFFF in every scalar style, beside private-use
        // characters that the writer must not take for its own.
        with([](AppConfig& c) {
            c.cimco_path = "\uE000\uE001\uF8FF😀";
            c.fallback_program = "two\nlines 😀";
            c.output_path = "😀 #x 😀";
            c.support_extensions = {"😀", "\U0010FFFF", "'😀'", "\uE002", "\x7f😀"};
        }),
        // U+FFFF is no character beyond U+FFFF, and has to be escaped.
        default_config_for("ivan\uFFFF"),
        // Nor is a replacement character of the user's own taken for one.
        with([](AppConfig& c) { c.output_path = "\uFFFD 😀"; }),
        // A private-use character in fallback_program keeps the stand-in
        // from taking it, as one in any other field does.
        with([](AppConfig& c) {
            c.cimco_path = "😀";
            c.fallback_program = "\uE000";
        }),
        // Every private-use character taken: the writer falls back on escapes.
        with([](AppConfig& c) {
            for (char32_t cp = 0xE000; cp <= 0xF8FF; ++cp) text::append_utf8(c.cimco_path, cp);
            c.fallback_program = "😀";
        }),
    };
    for (const AppConfig& record : records) {
        auto text = config_to_yaml(record);
        ASSERT_TRUE(text.has_value()) << record.output_path;
        auto tree = parse_config_text(*text, "config.yml");
        ASSERT_TRUE(tree.has_value()) << tree.error().message << "\n" << *text;
        auto decoded = decode_config(*tree);
        ASSERT_TRUE(decoded.has_value()) << decoded.error().message << "\n" << *text;
        EXPECT_EQ(*decoded, record) << *text;
    }
}

TEST(ConfigYaml, TextThatIsNotUtf8CannotBeWritten) {
    AppConfig in_path = default_config_for("\xCF\xE5\xF2\xF0");  // Windows-1251 bytes
    // A bad extension before good ones: what follows does not make up for it.
    AppConfig in_list = default_config_for("user1");
    in_list.support_extensions = {"nc", "\xCF\xE5", "h"};
    for (const AppConfig& c : {in_path, in_list}) {
        std::expected<std::string, YamlWriteError> text = config_to_yaml(c);
        ASSERT_FALSE(text.has_value()) << *text;
        EXPECT_EQ(text.error().message, "text is not valid UTF-8");
    }
}

TEST(ConfigYaml, PlainScalarTyping) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        ConfigValue expected;
    };
    const Case cases[] = {
        {"", null_v()},
        {"~", null_v()},
        {"null", null_v()},
        {"Null", t("Null")},
        {"NULL", t("NULL")},
        {"true", b(true)},
        {"false", b(false)},
        {"True", t("True")},
        {"FALSE", t("FALSE")},
        {"yes", t("yes")},
        {"0", i(0)},
        {"-17", i(-17)},
        {"+17", i(17)},
        {"007", i(7)},
        {"9223372036854775807", i(std::numeric_limits<std::int64_t>::max())},
        {"-9223372036854775808", i(std::numeric_limits<std::int64_t>::min())},
        {"9223372036854775808", t("9223372036854775808")},  // beyond 64 bits: kept as written
        {"0x1F", i(31)},
        {"0xff", i(255)},
        {"0x", t("0x")},
        {"0X1F", t("0X1F")},
        {"0xG", t("0xG")},
        {"-0x10", t("-0x10")},
        // A sign where only digits may stand.
        {"0x-1", t("0x-1")},
        {"0o-7", t("0o-7")},
        {"+-5", t("+-5")},
        {"0o17", i(15)},
        {"0o10", i(8)},
        {"0o8", t("0o8")},
        {"0O17", t("0O17")},  // the prefixes are lower case only, like 0X1F
        {"0o", t("0o")},
        {"-0o17", t("-0o17")},
        {"1_000", t("1_000")},
        {"2.50", f(2.5)},
        {"-2.5", f(-2.5)},
        {"+.5", f(0.5)},
        {"1.", f(1.0)},
        {"1e3", f(1000.0)},
        {"1E-2", f(0.01)},
        {"6.02e+23", f(6.02e23)},
        {".", t(".")},
        {"1e", t("1e")},
        {"e3", t("e3")},
        {"1.2.3", t("1.2.3")},
        // Beyond the range of a double: rounded to infinity or to zero, the
        // sign kept; the direction comes from the whole magnitude, not the
        // exponent's sign.
        {"1e400", f(INF)},
        {"-1e400", f(-INF)},
        {"1e-400", f(0.0)},
        {"-1e-400", f(-0.0)},
        {"1" + std::string(400, '0') + ".0", f(INF)},
        {"0." + std::string(400, '0') + "1", f(0.0)},
        {"0." + std::string(500, '0') + "1e100", f(0.0)},
        {"1" + std::string(500, '0') + "e-100", f(INF)},
        {"1e99999999999999999999", f(INF)},
        {"-1e-99999999999999999999", f(-0.0)},
        {"1e+400", f(INF)},
        // The exponent is weighed in full against the digits' own place.
        {"0." + std::string(999, '0') + "1e1309", f(INF)},
        {"0." + std::string(1999, '0') + "1e1670", f(0.0)},
        // The sign is no digit, and zeros at the front of an exponent weigh nothing.
        {"-0." + std::string(400, '0') + "1", f(-0.0)},
        {"1e-" + std::string(400, '0') + "330", f(0.0)},
        {".inf", f(INF)},
        {"-.inf", f(-INF)},
        {"+.inf", t("+.inf")},
        {".Inf", t(".Inf")},
        {"inf", f(INF)},
        {"-Infinity", f(-INF)},
        {"+INF", f(INF)},
        {"infinit", t("infinit")},
        {"nc", t("nc")},
        {"C:\\CIMCO", t("C:\\CIMCO")},
        {"12 apples", t("12 apples")},
    };
    // Each text is handed over in a block of exactly its size, so that a read
    // past its end stops the run under the address sanitizer.
    auto typed = [](const std::string& text) {
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::copy(text.begin(), text.end(), exact.get());
        return value(plain_scalar_value(std::string_view(exact.get(), text.size())));
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.expected) << c.text;

    for (std::string nan : {".nan", "nan", "NaN", "-nan", "+NAN"}) {
        ConfigValue v = typed(nan);
        ASSERT_NE(v.as_float(), nullptr) << nan;
        EXPECT_TRUE(std::isnan(*v.as_float())) << nan;
    }
}

struct TreeCase {
    const char* name;
    std::string text;
    ConfigValue tree;
};

TEST(ConfigYaml, TextsToTrees) {
    const TreeCase cases[] = {
        {"empty file", "", map({})},
        {"comments only", "# nothing here\n  # still nothing\n", map({})},
        {"bare document marker", "---\n", map({})},
        {"root list", "- a\n- b\n", map({})},
        {"root scalar", "just text\n", map({})},
        {"mapping in order", "b: 1\na: x\n", map({{"b", i(1)}, {"a", t("x")}})},
        {"quoted and block scalars are texts", "a: '12'\nb: \"true\"\nc: |\n  12\nd: >-\n  null\n",
         map({{"a", t("12")}, {"b", t("true")}, {"c", t("12\n")}, {"d", t("null")}})},
        {"empty values are null", "a:\nb: ~\nc: ''\n",
         map({{"a", null_v()}, {"b", null_v()}, {"c", t("")}})},
        {"keys stay as written", "Key: 1\n'key ': 2\n\"\": 3\n",
         map({{"Key", i(1)}, {"key ", i(2)}, {"", i(3)}})},
        {"keys that are not texts are dropped",
         "1: a\ntrue: b\n~: c\n1.5: d\n[x]: e\n{y: z}: f\n'2': g\n? \n: h\n", map({{"2", t("g")}})},
        {"a repeated key keeps its place and its last value", "a: 1\nb: 2\na: 3\n",
         map({{"a", i(3)}, {"b", i(2)}})},
        {"repeated keys in a nested mapping, around a dropped entry",
         "m: {a: 1, 1: x, b: 2, a: 3, b: 4, c: 5, a: 6}\n",
         map({{"m", map({{"a", i(6)}, {"b", i(4)}, {"c", i(5)}})}})},
        {"flow collections", "l: [1, two, {k: v}]\nm: {}\nn: []\n",
         map({{"l", list({i(1), t("two"), map({{"k", t("v")}})})},
              {"m", map({})},
              {"n", list({})}})},
        {"block list not indented under its key", "l:\n- a\n-\n- - b\n",
         map({{"l", list({t("a"), null_v(), list({t("b")})})}})},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a: 1\n",
         map({{"a", i(1)}})},
        {"Cyrillic", "путь: Деталь №1\n", map({{"путь", t("Деталь №1")}})},
        {"CR LF line ends", "a: 1\r\nb: 2\r\n", map({{"a", i(1)}, {"b", i(2)}})},
        {"anchors and aliases", "base: &b [nc, h]\ncopy: *b\nname: &n x\nkey_alias:\n  *n : y\n",
         map({{"base", list({t("nc"), t("h")})},
              {"copy", list({t("nc"), t("h")})},
              {"name", t("x")},
              {"key_alias", map({{"x", t("y")}})}})},
        {"an anchor defined again", "a: &x 1\nb: *x\nc: &x 2\nd: *x\n",
         map({{"a", i(1)}, {"b", i(1)}, {"c", i(2)}, {"d", i(2)}})},
        {"tags are ignored", "a: !!str 12\nb: !custom text\n",
         map({{"a", i(12)}, {"b", t("text")}})},
        {"explicit document end", "a: 1\n...\n", map({{"a", i(1)}})},
    };
    for (const TreeCase& c : cases) {
        auto tree = parse_config_text(c.text, "config.yml");
        ASSERT_TRUE(tree.has_value()) << c.name << ": " << tree.error().message;
        EXPECT_EQ(*tree, c.tree) << c.name;
    }
}

TEST(ConfigYaml, EveryValueCarriesTheFileName) {
    auto tree = parse_config_text("a: [1, {b: x}]\nc: &x y\nd: *x\n", "..\\cfg\\config.yml");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->file_name(), "..\\cfg\\config.yml");
    const ConfigValue& a = *tree->find("a");
    EXPECT_EQ(a.file_name(), "..\\cfg\\config.yml");
    EXPECT_EQ((*a.as_list())[1].find("b")->file_name(), "..\\cfg\\config.yml");
    EXPECT_EQ(tree->find("d")->file_name(), "..\\cfg\\config.yml");
    // An empty file still gives a mapping that names the file.
    EXPECT_EQ(parse_config_text("", "config.yml")->file_name(), "config.yml");
}

std::string repeat(std::string_view piece, std::size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (std::size_t k = 0; k < n; ++k) out += piece;
    return out;
}

// A classic: nine levels of ten aliases each would make a billion values.
std::string billion_laughs() {
    std::string text = "a0: &a0 [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
    for (int level = 1; level <= 9; ++level) {
        std::string prev = "*a" + std::to_string(level - 1);
        text += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " [" + prev;
        for (int k = 1; k < 10; ++k) text += ", " + prev;
        text += "]\n";
    }
    return text;
}

// Anchors around anchors around one long list: each level's anchor would keep
// its own copy of the list. The levels are lists, or mappings of one key.
std::string nested_anchors(int levels, int items, bool maps = false) {
    std::string text = "a: ";
    for (int k = 0; k < levels; ++k)
        text.append("&n").append(std::to_string(k)).append(maps ? " {k: " : " [");
    text += maps ? "[" : "";
    for (int k = 0; k < items; ++k) text.append(k ? ", x" : "x");
    text += maps ? "]" : "";
    return text + repeat(maps ? "}" : "]", std::size_t(levels)) + "\n";
}

// Each anchor holds the one before it: deep trees from a shallow file.
std::string alias_chain(int links) {
    std::string text = "- &a0 [x]\n";
    for (int k = 1; k <= links; ++k)
        text += "- &a" + std::to_string(k) + " [*a" + std::to_string(k - 1) + "]\n";
    return text;
}

TEST(ConfigYaml, FileErrors) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"Windows-1251 letters", "output_path: \xCF\xE0\xF0\xF2\n",
         "stream did not contain valid UTF-8"},
        {"a lone continuation byte", "a: \x80\n", "stream did not contain valid UTF-8"},
        {"UTF-16 with its byte-order mark",
         std::string("\xFF\xFE"
                     "a\0:\0",
                     6),
         "stream did not contain valid UTF-8"},
        {"two documents", "a: 1\n---\nb: 2\n", "Got 2 YAML documents, expected 1 in config.yml"},
        {"three documents", "---\na: 1\n---\n---\n",
         "Got 3 YAML documents, expected 1 in config.yml"},
        {"a value where a key belongs", "a: 1\n b: 2\n",
         "mapping values are not allowed in this context at line 2 column 3 in config.yml"},
        {"an unclosed flow list", "a: [1, 2\nb: 3\n",
         "did not find expected ',' or ']' at line 2 column 2 in config.yml"},
        {"an unclosed quote", "a: 'open\n",
         "found unexpected end of stream at line 2 column 1 in config.yml"},
        {"a tab for indentation", "a:\n\tb: 1\n",
         "found character that cannot start any token at line 2 column 1 in config.yml"},
        {"a control character", "a: 1\nb: x\x01y\n",
         "control characters are not allowed at line 2 column 5 in config.yml"},
        {"a control character after a byte-order mark", "\xEF\xBB\xBF\x02",
         "control characters are not allowed at line 1 column 1 in config.yml"},
        // Only the first byte-order mark is skipped; a second one is a
        // character of the line.
        {"a value where a key belongs, after two byte-order marks",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a: 1 b: 2\n",
         "mapping values are not allowed in this context at line 1 column 8 in config.yml"},
        // Other line ends count as one line each, both in the parser's own
        // positions and in those of invalid characters; columns count
        // characters, not bytes.
        {"a value where a key belongs, after CR LF", "a: 1\r\n b: 2\r\n",
         "mapping values are not allowed in this context at line 2 column 3 in config.yml"},
        {"a control character after CR LF", "a: 1\r\nb: x\x01y\r\n",
         "control characters are not allowed at line 2 column 5 in config.yml"},
        {"a control character after empty lines", "a: 1\n\n\nb: x\x01y\n",
         "control characters are not allowed at line 4 column 5 in config.yml"},
        {"a value where a key belongs, after lone CRs", "a: 1\r\r b: 2\r",
         "mapping values are not allowed in this context at line 3 column 3 in config.yml"},
        {"a control character after lone CRs", "a: 1\r\rb: x\x01y\r",
         "control characters are not allowed at line 3 column 5 in config.yml"},
        {"a value where a key belongs, after NEL", "a: 1\xC2\x85 b: 2\xC2\x85",
         "mapping values are not allowed in this context at line 2 column 3 in config.yml"},
        {"a control character after NEL and Cyrillic", "a: 1\xC2\x85ключ: x\x01y\xC2\x85",
         "control characters are not allowed at line 2 column 8 in config.yml"},
        {"a control character after line and paragraph separators",
         "a: 1\xE2\x80\xA8"
         "b: 2\xE2\x80\xA9"
         "c: x\x01y",
         "control characters are not allowed at line 3 column 5 in config.yml"},
        {"an undefined alias", "a: *nowhere\n",
         "found undefined alias at line 1 column 4 in config.yml"},
        {"an alias of the node being defined", "a: &x [*x]\n",
         "found undefined alias at line 1 column 8 in config.yml"},
        {"an alias of an anchor in the document before", "a: &x 1\n---\nb: *x\n",
         "found undefined alias at line 3 column 4 in config.yml"},
        {"a syntax error in a later document", "a: 1\n---\nb: [\n",
         "did not find expected node content at line 4 column 1 in config.yml"},
        {"billion laughs", billion_laughs(),
         "document too large after expanding anchors and aliases at line 5 column 15 in "
         "config.yml"},
        {"anchors nested in anchors", nested_anchors(200, 1000),
         "document too large after expanding anchors and aliases at line 1 column 4342 in "
         "config.yml"},
        {"anchors nested in anchored mappings", nested_anchors(200, 1000, true),
         "document too large after expanding anchors and aliases at line 1 column 4943 in "
         "config.yml"},
        // An alias copies all of a large anchored node, however it got there.
        {"an alias of a large node",
         "note: &n " + std::string(MAX_ALIAS_EXPANSION, 'x') + "\ncopy: *n\n",
         "document too large after expanding anchors and aliases at line 2 column 7 in config.yml"},
        // An anchored key is held twice like any anchored value: copying its
        // mapping costs the copy and the key once more.
        {"an alias of a mapping with a large anchored key",
         "m: &m\n  ? &k " + std::string(MAX_ALIAS_EXPANSION / 2, 'x') + "\n  : v\nc: *m\n",
         "document too large after expanding anchors and aliases at line 4 column 4 in config.yml"},
        {"an alias of a large list around an anchor",
         "a: &a [&b x, " + std::string(MAX_ALIAS_EXPANSION, 'x') + "]\nc: *a\n",
         "document too large after expanding anchors and aliases at line 2 column 4 in config.yml"},
        {"100000 nested lists", repeat("[", 100000),
         "nesting deeper than 256 levels at line 1 column 257 in config.yml"},
        {"nested block lists", repeat("- ", 300),
         "nesting deeper than 256 levels at line 1 column 513 in config.yml"},
        {"nesting through aliases", alias_chain(300),
         "nesting deeper than 256 levels at line 256 column 10 in config.yml"},
        // An empty list is a level like any other.
        {"nesting through an alias of empty lists",
         "a: &a " + repeat("[", MAX_NESTING - 1) + repeat("]", MAX_NESTING - 1) + "\nb: [*a]\n",
         "nesting deeper than 256 levels at line 2 column 5 in config.yml"},
    };
    for (const Case& c : cases) {
        auto tree = parse_config_text(c.text, "config.yml");
        ASSERT_FALSE(tree.has_value()) << c.name;
        EXPECT_EQ(tree.error().message, c.message) << c.name;
    }
}

TEST(ConfigYaml, LimitsLeaveRoomForRealFiles) {
    // Just inside both limits: the root mapping and 255 lists, and aliases
    // that stay small.
    std::string deep = repeat("[", MAX_NESTING - 1) + repeat("]", MAX_NESTING - 1);
    auto tree = parse_config_text("a: " + deep + "\n", "config.yml");
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    std::size_t depth = 0;
    for (const ConfigValue* v = tree->find("a"); v && v->as_list(); ++depth)
        v = v->as_list()->empty() ? nullptr : &v->as_list()->front();
    EXPECT_EQ(depth, MAX_NESTING - 1);

    std::string many = "x: &x [nc, eia, mpf]\n";
    for (int k = 0; k < 1000; ++k) many.append("k").append(std::to_string(k)).append(": *x\n");
    auto wide = parse_config_text(many, "config.yml");
    ASSERT_TRUE(wide.has_value()) << wide.error().message;
    EXPECT_EQ(wide->as_mapping()->size(), 1001u);
    EXPECT_EQ(*wide->find("k999"), list({t("nc"), t("eia"), t("mpf")}));

    // Anchors that no alias uses, or whose aliases copy little, cost nothing
    // however large their nodes are; an alias may copy up to the limit itself.
    const std::string big(MAX_ALIAS_EXPANSION, 'x');
    const std::string unused[] = {
        "note: &n " + std::string(MAX_ALIAS_EXPANSION - 1, 'x') + "\ncopy: *n\n",
        // The copy is paid for once: the anchor around it owes nothing more.
        "note: &n " + std::string(MAX_ALIAS_EXPANSION - 1, 'x') + "\nlist: &l [*n]\n",
        "note: &n " + big + "\n",
        "note: &n [" + big + ", " + big + "]\n",
        "list: &l [&s small, " + big + "]\ncopy: *s\n",
        "map: &m {a: &s small, b: " + big + "}\ncopy: *s\nagain: *s\n",
    };
    for (const std::string& text : unused) {
        auto tree = parse_config_text(text, "config.yml");
        EXPECT_TRUE(tree.has_value()) << text.substr(0, 20) << ": " << tree.error().message;
    }
}

}  // namespace
}  // namespace varnelo
