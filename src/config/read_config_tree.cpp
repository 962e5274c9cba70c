#include "config/read_config_tree.hpp"

#include "config/file_name.hpp"
#include "config/yaml_reader.hpp"
#include "log/debug_description.hpp"

namespace varnelo {

std::expected<FoundConfigFile, ConfigReadFailure> read_config_file(ConfigFiles& files) {
    const std::string base(CONFIG_PATH);
    // The file is YAML whichever of these names it has.
    for (const std::string& path : {base, base + ".yaml", base + ".yml"}) {
        if (!files.is_file(path)) continue;
        std::expected<std::unique_ptr<FileForReading>, IoError> opened =
            files.open_for_reading(path);
        if (!opened) {
            bool gone = opened.error().kind == ErrorKind::NotFound;
            return std::unexpected(ConfigReadFailure{{error_text(opened.error())}, gone});
        }
        // One byte past the limit is enough to know the file is too large.
        std::expected<std::string, IoError> bytes = (*opened)->read(CONFIG_SIZE_LIMIT + 1);
        if (!bytes) return std::unexpected(ConfigReadFailure{{error_text(bytes.error())}});
        std::string name = file_name_in_messages(path, files.current_folder());
        if (bytes->size() > CONFIG_SIZE_LIMIT)
            return std::unexpected(
                ConfigReadFailure{{"configuration file " + name + " is larger than the limit of " +
                                   std::to_string(CONFIG_SIZE_LIMIT / (1024 * 1024)) + " MiB"}});
        return FoundConfigFile{path, std::move(name), std::move(*bytes), std::move(*opened)};
    }
    return std::unexpected(
        ConfigReadFailure{{"configuration file \"" + base + "\" not found"}, true});
}

std::expected<ConfigValue, ConfigLoadError> read_config_tree(ConfigFiles& files) {
    std::expected<FoundConfigFile, ConfigReadFailure> found = read_config_file(files);
    if (!found) return std::unexpected(found.error().error);
    return parse_config_text(found->bytes, found->name_in_messages);
}

}  // namespace varnelo
