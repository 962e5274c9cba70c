#include "handoff/editor_launch_win.hpp"
#include "handoff/editor_launch.hpp"
#include "process/start_program_win.hpp"

namespace varnelo {

void open_in_editor(std::string_view cimco_path, std::string_view fallback_program,
                    std::string_view nc_path) {
    open_with_fallback(cimco_path, fallback_program, nc_path, start_program);
}

}  // namespace varnelo
