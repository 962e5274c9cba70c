#include "config/config_value.hpp"

namespace varnelo {

const ConfigValue* ConfigValue::find(std::string_view key) const {
    const Mapping* entries = as_mapping();
    if (!entries) return nullptr;
    for (const ConfigEntry& e : *entries)
        if (e.key == key) return &e.value;
    return nullptr;
}

bool ConfigValue::operator==(const ConfigValue& other) const { return data == other.data; }

}  // namespace varnelo
