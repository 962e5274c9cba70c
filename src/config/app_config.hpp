#pragma once
// The configuration record, its fixed location and its load error.

#include <string>
#include <string_view>
#include <vector>

#include "text/path.hpp"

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

/// The keys of the file, one for each field, in the order of the fields.
namespace config_key {
inline constexpr std::string_view CIMCO_PATH = "cimco_path";
inline constexpr std::string_view FALLBACK_PROGRAM = "fallback_program";
inline constexpr std::string_view OUTPUT_PATH = "output_path";
inline constexpr std::string_view SUPPORT_EXTENSIONS = "support_extensions";
inline constexpr std::string_view AUTOCLOSE = "autoclose";
}  // namespace config_key

inline constexpr std::string_view CONFIG_PATH = "C:\\ProgramData\\brenwick\\Varnelo\\config.yml";
/// The folder of CONFIG_PATH, with its final "\".
inline constexpr std::string_view CONFIG_DIR =
    CONFIG_PATH.substr(0, text::last_separator(CONFIG_PATH) + 1);
/// The folder itself, without its final "\", and the vendor's folder above
/// it: the two whose owners and access lists decide whether the file is trusted.
inline constexpr std::string_view CONFIG_FOLDER = CONFIG_DIR.substr(0, CONFIG_DIR.size() - 1);
inline constexpr std::string_view VENDOR_FOLDER =
    CONFIG_FOLDER.substr(0, text::last_separator(CONFIG_FOLDER));

/// Failure to read or decode the configuration file.
struct ConfigLoadError {
    std::string message;

    bool operator==(const ConfigLoadError&) const = default;
};

}  // namespace varnelo
