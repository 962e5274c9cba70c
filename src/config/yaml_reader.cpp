#include "config/yaml_reader.hpp"

#include <yaml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "text/unicode.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool ascii_iequals(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](char x, char y) { return text::ascii_lower(x) == text::ascii_lower(y); });
}

template <class Pred>
bool all_chars(std::string_view s, Pred pred) {
    return !s.empty() && std::ranges::all_of(s, pred);
}

std::optional<std::int64_t> parse_integer(std::string_view s) {
    int base = 10;
    std::string_view digits = s;
    bool negative = false;
    if (s.starts_with("0x")) {
        base = 16;
        digits.remove_prefix(2);
        if (!all_chars(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
    } else if (s.starts_with("0o")) {
        base = 8;
        digits.remove_prefix(2);
        if (!all_chars(digits, [](char c) { return c >= '0' && c <= '7'; })) return std::nullopt;
    } else {
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            negative = digits[0] == '-';
            digits.remove_prefix(1);
        }
        if (!all_chars(digits, is_digit)) return std::nullopt;
    }
    // Parsed with the sign in place so that the most negative value fits.
    std::string text(negative ? 1 : 0, '-');
    text.append(digits);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;  // out of range
    return value;
}

// [-+]? ( \.[0-9]+ | [0-9]+ ( \.[0-9]* )? ) ( [eE] [-+]? [0-9]+ )?, with a
// fraction or an exponent, so that plain integers stay integers.
bool is_decimal_float(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < s.size() && is_digit(s[i])) ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t whole = digits();
    bool fraction = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t part = digits();
        if (whole == 0 && part == 0) return false;
        fraction = true;
    } else if (whole == 0) {
        return false;
    }
    bool exponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
        exponent = true;
    }
    return i == s.size() && (fraction || exponent);
}

// Whether an unsigned decimal float is 1 or more: where its first non-zero
// digit stands, moved by the exponent. Only asked of numbers beyond the range
// of a double, which are far from 1 either way.
bool at_least_one(std::string_view s) {
    std::size_t point = std::min({s.find('.'), s.find_first_of("eE"), s.size()});
    std::size_t first = s.find_first_not_of("0.");
    if (first == std::string_view::npos || s[first] == 'e' || s[first] == 'E') return false;
    // The power of ten of the first non-zero digit.
    long long power = first < point ? static_cast<long long>(point - first - 1)
                                    : -static_cast<long long>(first - point);
    std::size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view digits = s.substr(e + 1);
        bool minus = digits.starts_with('-');
        if (minus || digits.starts_with('+')) digits.remove_prefix(1);
        long long exponent = 0;
        // Saturated: no file holds so many digits that it would matter.
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        power += minus ? -exponent : exponent;
    }
    return power >= 0;
}

std::optional<double> parse_float(std::string_view s) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
    if (s == ".inf") return INF;
    if (s == "-.inf") return -INF;
    if (s == ".nan") return NAN_VALUE;

    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (ascii_iequals(body, "inf") || ascii_iequals(body, "infinity")) return negative ? -INF : INF;
    if (ascii_iequals(body, "nan")) return NAN_VALUE;

    if (!is_decimal_float(s)) return std::nullopt;
    double value = 0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (end != body.data() + body.size()) return std::nullopt;
    // Beyond the range of a double, the number rounds as any float does: to
    // infinity when it is large, to zero when it is tiny.
    if (ec == std::errc::result_out_of_range) {
        value = at_least_one(body) ? INF : 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// ---------------------------------------------------------------------------
// Event parse

struct Mark {
    std::size_t line = 0;    // from 0, as the parser counts
    std::size_t column = 0;  // from 0
};

// The line and column of a byte offset, counted the way the parser counts
// them (code points; CR LF, CR, LF, NEL, LS and PS end a line).
Mark mark_of_offset(std::string_view text, std::size_t offset) {
    Mark mark;
    std::size_t pos = 0;
    offset = std::min(offset, text.size());
    while (pos < offset) {
        char32_t cp = text::next_code_point(text, pos);
        if (cp == U'\r' && pos < text.size() && text[pos] == '\n') {
            ++pos;
            cp = U'\n';
        }
        if (cp == U'\r' || cp == U'\n' || cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
            ++mark.line;
            mark.column = 0;
        } else {
            ++mark.column;
        }
    }
    return mark;
}

struct ParserDelete {
    void operator()(yaml_parser_t* parser) const {
        yaml_parser_delete(parser);
        delete parser;
    }
};
using Parser = std::unique_ptr<yaml_parser_t, ParserDelete>;

// A parser set up for use; none when there is no memory for one.
Parser make_parser() {
    std::unique_ptr<yaml_parser_t> parser(new (std::nothrow) yaml_parser_t());
    if (!parser || !yaml_parser_initialize(parser.get())) return nullptr;
    return Parser(parser.release());
}

struct EventHandle {
    yaml_event_t event{};
    ~EventHandle() { yaml_event_delete(&event); }
};

// A finished value with what alias checks need to know about it.
struct Node {
    ConfigValue value;
    std::size_t cost = 0;      // values plus text bytes
    std::size_t anchored = 0;  // the part of cost that the anchor table holds already
    std::size_t height = 0;    // collections on the deepest path, 0 for a scalar
};

// A list or mapping under construction.
struct Frame {
    Node node;
    std::optional<std::string> anchor;
    std::optional<Node> key;  // a mapping's key, waiting for its value
    // A mapping's keys and their places in it, so that a repeated key is
    // found without a scan of the entries.
    std::unordered_map<std::string, std::size_t> places;
};

class TreeBuilder {
public:
    TreeBuilder(std::string_view text, std::string_view file_name)
        : text_(text), file_(std::make_shared<const std::string>(file_name)) {}

    std::expected<ConfigValue, ConfigLoadError> run() {
        Parser handle = make_parser();
        if (!handle) return std::unexpected(ConfigLoadError{"cannot set up the YAML parser"});
        yaml_parser_t& parser = *handle;
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text_.data()),
                                     text_.size());
        yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);

        for (;;) {
            EventHandle ev;
            if (!yaml_parser_parse(&parser, &ev.event))
                return std::unexpected(parser_error(parser));
            const yaml_event_t& e = ev.event;
            std::optional<ConfigLoadError> failure;
            switch (e.type) {
                case YAML_DOCUMENT_START_EVENT:
                    ++documents_;
                    anchors_.clear();  // anchors belong to their document
                    break;
                case YAML_SCALAR_EVENT:
                    failure = on_scalar(e);
                    break;
                case YAML_ALIAS_EVENT:
                    failure = on_alias(e);
                    break;
                case YAML_SEQUENCE_START_EVENT:
                case YAML_MAPPING_START_EVENT:
                    failure = on_collection_start(e);
                    break;
                case YAML_SEQUENCE_END_EVENT:
                case YAML_MAPPING_END_EVENT:
                    failure = on_collection_end(e);
                    break;
                default:
                    break;
            }
            if (failure) return std::unexpected(*failure);
            if (e.type == YAML_STREAM_END_EVENT) break;
        }

        if (documents_ > 1)
            return std::unexpected(ConfigLoadError{"Got " + std::to_string(documents_) +
                                                   " YAML documents, expected 1 in " + *file_});
        if (root_ && root_->as_mapping()) return std::move(*root_);
        // No document, or a root that is a list or a single value.
        return ConfigValue{ConfigValue::Mapping{}, file_};
    }

private:
    ConfigLoadError error_at(std::string_view problem, Mark mark) const {
        return ConfigLoadError{std::string(problem) + " at line " + std::to_string(mark.line + 1) +
                               " column " + std::to_string(mark.column + 1) + " in " + *file_};
    }

    static Mark mark_of(const yaml_mark_t& m) { return Mark{m.line, m.column}; }

    ConfigLoadError parser_error(const yaml_parser_t& parser) const {
        if (parser.error == YAML_MEMORY_ERROR)
            return ConfigLoadError{"out of memory while parsing " + *file_};
        // libyaml names the problem of every other error; this stands in should one come without.
        if (!parser.problem)
            return error_at("cannot parse the YAML text", mark_of(parser.problem_mark));
        if (parser.error == YAML_READER_ERROR)
            return error_at(parser.problem, mark_of_offset(text_, parser.problem_offset));
        return error_at(parser.problem, mark_of(parser.problem_mark));
    }

    static std::optional<std::string> anchor_of(const yaml_char_t* anchor) {
        if (!anchor) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(anchor));
    }

    std::optional<ConfigLoadError> on_scalar(const yaml_event_t& e) {
        std::string_view text(reinterpret_cast<const char*>(e.data.scalar.value),
                              e.data.scalar.length);
        Node node;
        // Only unquoted scalars are typed; quoted and block scalars are texts.
        if (e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE)
            node.value.data = plain_scalar_value(text);
        else
            node.value.data = std::string(text);
        node.value.file = file_;
        node.cost = 1 + text.size();
        return finish(std::move(node), anchor_of(e.data.scalar.anchor), e.start_mark);
    }

    std::optional<ConfigLoadError> on_alias(const yaml_event_t& e) {
        std::string name(reinterpret_cast<const char*>(e.data.alias.anchor));
        auto found = anchors_.find(name);
        // An anchor is known once its node is complete, so a node cannot
        // contain an alias of itself.
        if (found == anchors_.end())
            return error_at("found undefined alias", mark_of(e.start_mark));
        const Node& anchored = found->second;
        if (stack_.size() + anchored.height > MAX_NESTING)
            return error_at(nesting_problem(), mark_of(e.start_mark));
        if (!charge(anchored.cost)) return too_large(e.start_mark);
        // The copy is paid for in full here; anchors around it owe nothing more for it.
        Node copy = anchored;
        copy.anchored = 0;
        return finish(std::move(copy), std::nullopt, e.start_mark);
    }

    std::optional<ConfigLoadError> on_collection_start(const yaml_event_t& e) {
        if (stack_.size() >= MAX_NESTING) return error_at(nesting_problem(), mark_of(e.start_mark));
        Frame frame;
        frame.node.cost = 1;
        frame.node.height = 1;
        frame.node.value.file = file_;
        if (e.type == YAML_SEQUENCE_START_EVENT) {
            frame.node.value.data = ConfigValue::List{};
            frame.anchor = anchor_of(e.data.sequence_start.anchor);
        } else {
            frame.node.value.data = ConfigValue::Mapping{};
            frame.anchor = anchor_of(e.data.mapping_start.anchor);
        }
        stack_.push_back(std::move(frame));
        return std::nullopt;
    }

    std::optional<ConfigLoadError> on_collection_end(const yaml_event_t& e) {
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        return finish(std::move(frame.node), std::move(frame.anchor), e.start_mark);
    }

    static std::string nesting_problem() {
        return "nesting deeper than " + std::to_string(MAX_NESTING) + " levels";
    }

    // Counts what aliases copy and what the anchor table holds twice; false
    // once past the limit.
    bool charge(std::size_t cost) {
        copied_ += cost;
        return copied_ <= MAX_ALIAS_EXPANSION;
    }

    ConfigLoadError too_large(const yaml_mark_t& mark) const {
        return error_at("document too large after expanding anchors and aliases", mark_of(mark));
    }

    // A node is complete: remember it under its anchor, then place it. The
    // table keeps a copy of each anchored node. One copy of a node costs no
    // more than the file itself, so it is free while nothing uses it; but the
    // anchored nodes inside it are then held twice, which counts: anchors
    // nested in anchors would otherwise copy a large node once per level.
    std::optional<ConfigLoadError> finish(Node node, std::optional<std::string> anchor,
                                          const yaml_mark_t& mark) {
        if (anchor) {
            if (!charge(node.anchored)) return too_large(mark);
            node.anchored = node.cost;
            anchors_.insert_or_assign(std::move(*anchor), node);
        }
        if (stack_.empty()) {
            if (!root_) root_ = std::move(node.value);  // later documents only count
            return std::nullopt;
        }
        Frame& parent = stack_.back();
        parent.node.height = std::max(parent.node.height, node.height + 1);
        if (auto* list = std::get_if<ConfigValue::List>(&parent.node.value.data)) {
            parent.node.cost += node.cost;
            parent.node.anchored += node.anchored;
            list->push_back(std::move(node.value));
            return std::nullopt;
        }
        auto& entries = std::get<ConfigValue::Mapping>(parent.node.value.data);
        if (!parent.key) {
            parent.key = std::move(node);
            return std::nullopt;
        }
        Node key = std::move(*parent.key);
        parent.key.reset();
        // Entries whose key is not a text (a number, a boolean, null, a
        // collection) are dropped.
        const std::string* key_text = key.value.as_text();
        if (!key_text) return std::nullopt;
        parent.node.cost += key.cost + node.cost;
        parent.node.anchored += key.anchored + node.anchored;
        // A repeated key keeps its first place and takes the last value.
        auto [place, fresh] = parent.places.try_emplace(*key_text, entries.size());
        if (fresh)
            entries.push_back(ConfigEntry{*key_text, std::move(node.value)});
        else
            entries[place->second].value = std::move(node.value);
        return std::nullopt;
    }

    std::string_view text_;
    std::shared_ptr<const std::string> file_;
    std::vector<Frame> stack_;
    std::unordered_map<std::string, Node> anchors_;
    std::optional<ConfigValue> root_;
    std::size_t documents_ = 0;
    std::size_t copied_ = 0;
};

}  // namespace

ConfigValue::Data plain_scalar_value(std::string_view text) {
    if (text.empty() || text == "~" || text == "null") return std::monostate{};
    if (text == "true") return true;
    if (text == "false") return false;
    if (std::optional<std::int64_t> i = parse_integer(text)) return *i;
    if (std::optional<double> f = parse_float(text)) return *f;
    return std::string(text);
}

std::expected<ConfigValue, ConfigLoadError> parse_config_text(std::string_view bytes,
                                                              std::string_view file_name) {
    if (!text::is_valid_utf8(bytes))
        return std::unexpected(ConfigLoadError{"stream did not contain valid UTF-8"});
    try {
        return TreeBuilder(text::without_bom(bytes), file_name).run();
    } catch (const std::bad_alloc&) {
        return std::unexpected(
            ConfigLoadError{"out of memory while reading " + std::string(file_name)});
    }
}

}  // namespace varnelo
