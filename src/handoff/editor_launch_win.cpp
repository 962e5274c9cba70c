#include "handoff/editor_launch.hpp"
#include "handoff/start_program.hpp"

namespace varnelo {

void open_in_editor(const AppConfig& config, std::string_view nc_path) {
    open_with_fallback(config, nc_path, start_program);
}

}  // namespace varnelo
