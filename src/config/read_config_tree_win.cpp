#include "config/config_files_win.hpp"
#include "config/read_config_tree.hpp"

namespace varnelo {

std::expected<ConfigValue, ConfigLoadError> read_config_tree() {
    return read_config_tree(windows_config_files());
}

}  // namespace varnelo
