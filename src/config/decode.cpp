#include "config/decode.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "text/escape.hpp"
#include "text/shortest_decimal.hpp"
#include "text/unicode.hpp"

namespace varnelo {
namespace {

std::string grave(std::string_view name) {
    std::string out(1, '`');
    out.append(name);
    out.push_back('`');
    return out;
}

// What was found, for the kinds a field can never take.
std::optional<std::string> unusable_kind(const ConfigValue& value) {
    if (value.is_null()) return "unit value";
    if (value.as_list()) return "sequence";
    if (value.as_mapping()) return "map";
    return std::nullopt;
}

ConfigLoadError wrong_kind(std::string_view found, std::string_view expected, std::string_view key,
                           const ConfigValue& value) {
    return ConfigLoadError{"invalid type: " + std::string(found) + ", expected " +
                           std::string(expected) + " for key " + grave(key) + " in " +
                           std::string(value.file_name())};
}

// Scalars of every kind are accepted where a text is expected.
std::expected<std::string, ConfigLoadError> text_of(const ConfigValue& value,
                                                    std::string_view key) {
    if (const std::string* s = value.as_text()) return *s;
    if (const bool* b = value.as_bool()) return *b ? "true" : "false";
    if (const std::int64_t* i = value.as_int()) return std::to_string(*i);
    if (const double* f = value.as_float()) return float_text(*f);
    return std::unexpected(wrong_kind(*unusable_kind(value), "a string", key, value));
}

std::expected<bool, ConfigLoadError> flag_of(const ConfigValue& value, std::string_view key) {
    if (const bool* b = value.as_bool()) return *b;
    if (const std::int64_t* i = value.as_int()) return *i != 0;
    if (const double* f = value.as_float()) return *f != 0.0;
    if (const std::string* s = value.as_text()) {
        std::string word = text::to_lower_full(*s);
        if (word == "1" || word == "true" || word == "on" || word == "yes") return true;
        if (word == "0" || word == "false" || word == "off" || word == "no") return false;
        return std::unexpected(wrong_kind("string " + text::quoted_escaping_quotes_only(word),
                                          "a boolean", key, value));
    }
    return std::unexpected(wrong_kind(*unusable_kind(value), "a boolean", key, value));
}

std::expected<std::vector<std::string>, ConfigLoadError> list_of(const ConfigValue& value,
                                                                 std::string_view key) {
    const ConfigValue::List* list = value.as_list();
    if (!list) {
        std::string found;
        if (const std::string* s = value.as_text())
            found = "string " + text::quoted_escaping_quotes_only(*s);
        else if (const bool* b = value.as_bool())
            found = "boolean " + grave(*b ? "true" : "false");
        else if (const std::int64_t* i = value.as_int())
            found = "integer " + grave(std::to_string(*i));
        else if (const double* f = value.as_float())
            found = "floating point " + grave(float_text(*f));
        else
            found = *unusable_kind(value);
        return std::unexpected(ConfigLoadError{"invalid type: " + found + ", expected a sequence"});
    }
    std::vector<std::string> out;
    out.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto entry = text_of((*list)[i], std::string(key) + "[" + std::to_string(i) + "]");
        if (!entry) return std::unexpected(entry.error());
        out.push_back(std::move(*entry));
    }
    return out;
}

}  // namespace

std::string float_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    std::string out = std::signbit(value) ? "-" : "";
    auto [digits, exponent] = text::shortest_decimal(value);

    // Digits before the decimal point.
    long point = long(exponent) + 1;
    long count = long(digits.size());
    if (point <= 0) {
        out += "0.";
        out.append(std::size_t(-point), '0');
        out += digits;
    } else if (point >= count) {
        out += digits;
        out.append(std::size_t(point - count), '0');
    } else {
        out += digits.substr(0, std::size_t(point));
        out += '.';
        out += digits.substr(std::size_t(point));
    }
    return out;
}

std::expected<AppConfig, ConfigLoadError> decode_config(const ConfigValue& root) {
    // Every field is required; the first one missing, in field order, is
    // reported before any value is looked at.
    struct Found {
        const ConfigValue* cimco_path;
        const ConfigValue* fallback_program;
        const ConfigValue* output_path;
        const ConfigValue* support_extensions;
        const ConfigValue* autoclose;
    } found{};
    const std::pair<std::string_view, const ConfigValue**> fields[] = {
        {config_key::CIMCO_PATH, &found.cimco_path},
        {config_key::FALLBACK_PROGRAM, &found.fallback_program},
        {config_key::OUTPUT_PATH, &found.output_path},
        {config_key::SUPPORT_EXTENSIONS, &found.support_extensions},
        {config_key::AUTOCLOSE, &found.autoclose},
    };
    for (const auto& [name, slot] : fields) {
        *slot = root.find(name);
        if (!*slot) return std::unexpected(ConfigLoadError{"missing field " + grave(name)});
    }

    auto cimco_path = text_of(*found.cimco_path, config_key::CIMCO_PATH);
    if (!cimco_path) return std::unexpected(cimco_path.error());
    auto fallback_program = text_of(*found.fallback_program, config_key::FALLBACK_PROGRAM);
    if (!fallback_program) return std::unexpected(fallback_program.error());
    auto output_path = text_of(*found.output_path, config_key::OUTPUT_PATH);
    if (!output_path) return std::unexpected(output_path.error());
    auto support_extensions = list_of(*found.support_extensions, config_key::SUPPORT_EXTENSIONS);
    if (!support_extensions) return std::unexpected(support_extensions.error());
    auto autoclose = flag_of(*found.autoclose, config_key::AUTOCLOSE);
    if (!autoclose) return std::unexpected(autoclose.error());
    return AppConfig{std::move(*cimco_path), std::move(*fallback_program), std::move(*output_path),
                     std::move(*support_extensions), *autoclose};
}

}  // namespace varnelo
