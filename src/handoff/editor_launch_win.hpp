#pragma once
// Handing the chosen NC program to the editor on the real system.

#include <string_view>

namespace varnelo {

/// open_with_fallback with start_program.
void open_in_editor(std::string_view cimco_path, std::string_view fallback_program,
                    std::string_view nc_path);

}  // namespace varnelo
