#pragma once
// Finding and reading the configuration file.

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "config/app_config.hpp"
#include "config/config_files.hpp"
#include "config/config_value.hpp"

namespace varnelo {

/// The largest configuration file that is read: far above any real one (a
/// few hundred bytes), and small enough that reading it costs nothing.
inline constexpr std::size_t CONFIG_SIZE_LIMIT = 4 * 1024 * 1024;

/// The configuration file as found and read, still open.
struct FoundConfigFile {
    std::string path;              ///< the name it was found under
    std::string name_in_messages;  ///< the same, as messages show it
    std::string bytes;
    std::unique_ptr<FileForReading> file;
};

/// Why the file could not be read; `no_file` when none was there to read.
struct ConfigReadFailure {
    ConfigLoadError error;
    bool no_file = false;
};

/// Finds the file (config.yml, else config.yml.yaml, else config.yml.yml,
/// files only) and reads it whole, up to CONFIG_SIZE_LIMIT. A file that
/// someone else can change, or that lies in such a folder, is refused.
std::expected<FoundConfigFile, ConfigReadFailure> read_config_file(ConfigFiles& files);

/// Refuses the configuration's folders (the folder itself, then its parent)
/// when someone else can change them; names who. Before the folders are made
/// (`made` false), a folder that does not exist yet holds nothing to refuse.
std::optional<ConfigLoadError> untrusted_folders(ConfigFiles& files, bool made);

/// Refuses the file read from `path` (checked on the handle it was read
/// through) when someone else can change it or one of its folders.
std::optional<ConfigLoadError> untrusted_config(ConfigFiles& files, const std::string& path,
                                                FileForReading& file);

/// Reads the configuration file into a tree that is always a mapping.
std::expected<ConfigValue, ConfigLoadError> read_config_tree(ConfigFiles& files);

}  // namespace varnelo
