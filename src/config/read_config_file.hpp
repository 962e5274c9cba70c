#pragma once
// Finding, reading and parsing the configuration file.

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/io_error.hpp"
#include "config/app_config.hpp"
#include "config/config_files.hpp"
#include "config/config_value.hpp"

namespace varnelo {

/// The largest configuration file that is read: far above any real one (a
/// few hundred bytes), and small enough that reading it costs nothing.
inline constexpr std::size_t CONFIG_SIZE_LIMIT = 4 * 1024 * 1024;

/// The configuration file as found and read, still open, and its text parsed.
struct FoundConfigFile {
    std::string path;  ///< the name it was found under
    std::string bytes;
    std::unique_ptr<FileForReading> file;
    /// The text as a tree that is always a mapping, or why it does not
    /// parse (naming the file as messages show it).
    std::expected<ConfigValue, ConfigLoadError> tree;
};

/// No file to read: none under any of its names, or the one found went
/// before it could be opened (the system's error then).
struct NoConfigFile {
    std::optional<IoError> opening;
};

/// Why the file was not read: there was none, the system's error on opening
/// or reading it, or the tool's own refusal of it.
using ConfigReadFailure = std::variant<NoConfigFile, IoError, ConfigLoadError>;

/// Finds the file (config.yml, else config.yml.yaml, else config.yml.yml,
/// files only), reads it whole, up to CONFIG_SIZE_LIMIT, and parses it. A
/// file that someone else can change, or that lies in such a folder, is
/// refused before it is parsed.
std::expected<FoundConfigFile, ConfigReadFailure> read_config_file(ConfigFiles& files);

/// The message a load ends with when the file was not read.
ConfigLoadError read_failure_message(const ConfigReadFailure& failure);

/// Refuses the configuration's folders (the folder itself, then its parent)
/// when someone else can change them; names who. Before the folders are made
/// (`made` false), a folder that does not exist yet holds nothing to refuse.
std::optional<ConfigLoadError> untrusted_folders(ConfigFiles& files, bool made);

/// Refuses the file read from `path` (checked on the handle it was read
/// through) when someone else can change it or one of its folders.
std::optional<ConfigLoadError> untrusted_config(ConfigFiles& files, const std::string& path,
                                                FileForReading& file);

}  // namespace varnelo
