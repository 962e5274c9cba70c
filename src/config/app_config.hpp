#pragma once
// The configuration record, its fixed location and its load error.

#include <string>
#include <string_view>
#include <vector>

namespace varnelo {

/// All settings of the tool, in the order of the keys in the file.
struct AppConfig {
    std::string cimco_path;
    std::string fallback_program;
    std::string output_path;
    std::vector<std::string> support_extensions;
    bool autoclose = false;

    bool operator==(const AppConfig&) const = default;
};

inline constexpr std::string_view CONFIG_DIR = "C:\\ProgramData\\brenwick\\Varnelo\\";
inline constexpr std::string_view CONFIG_PATH = "C:\\ProgramData\\brenwick\\Varnelo\\config.yml";

/// Failure to read or decode the configuration file.
struct ConfigLoadError {
    std::string message;

    bool operator==(const ConfigLoadError&) const = default;
};

}  // namespace varnelo
