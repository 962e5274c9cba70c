#pragma once
// The tree the reader makes of the configuration file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelo {

struct ConfigEntry;

/// One value of the file: null, boolean, integer, float, text, list or
/// mapping. Every value read from a file carries the file name used in
/// messages, so decoding errors can name it.
struct ConfigValue {
    using List = std::vector<ConfigValue>;
    /// Entries in file order; keys are unique (a repeated key keeps its first
    /// place and its last value).
    using Mapping = std::vector<ConfigEntry>;
    using Data =
        std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Mapping>;

    Data data;
    std::shared_ptr<const std::string> file;

    bool is_null() const { return std::holds_alternative<std::monostate>(data); }
    const bool* as_bool() const { return std::get_if<bool>(&data); }
    const std::int64_t* as_int() const { return std::get_if<std::int64_t>(&data); }
    const double* as_float() const { return std::get_if<double>(&data); }
    const std::string* as_text() const { return std::get_if<std::string>(&data); }
    const List* as_list() const { return std::get_if<List>(&data); }
    const Mapping* as_mapping() const { return std::get_if<Mapping>(&data); }

    /// The value under a key of a mapping; nullptr when absent or not a mapping.
    const ConfigValue* find(std::string_view key) const;

    /// The file name in messages, empty for a value not read from a file.
    std::string_view file_name() const {
        return file ? std::string_view(*file) : std::string_view();
    }

    /// Same data; the file name does not take part.
    bool operator==(const ConfigValue& other) const;
};

struct ConfigEntry {
    std::string key;
    ConfigValue value;

    bool operator==(const ConfigEntry&) const = default;
};

}  // namespace varnelo
