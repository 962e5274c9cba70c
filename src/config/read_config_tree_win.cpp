#include "config/read_config_tree.hpp"

#include <string>

#include "config/file_name.hpp"
#include "config/yaml_reader.hpp"
#include "log/io_error.hpp"
#include "win/current_dir.hpp"
#include "win/file_read.hpp"

namespace varnelo {

std::expected<ConfigValue, ConfigLoadError> read_config_tree() {
    const std::string base(CONFIG_PATH);
    // The file is YAML whichever of these names it has.
    for (const std::string& path : {base, base + ".yaml", base + ".yml"}) {
        if (!win::is_regular_file(path)) continue;
        std::expected<std::string, IoError> bytes = win::read_whole_file(path);
        if (!bytes) return std::unexpected(ConfigLoadError{error_text(bytes.error())});
        return parse_config_text(*bytes, file_name_in_messages(path, win::current_dir()));
    }
    return std::unexpected(ConfigLoadError{"configuration file \"" + base + "\" not found"});
}

}  // namespace varnelo
