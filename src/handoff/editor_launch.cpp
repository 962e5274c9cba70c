#include "handoff/editor_launch.hpp"

#include "log/debug_description.hpp"
#include "log/log.hpp"

namespace varnelo {

void open_with_fallback(std::string_view cimco_path, std::string_view fallback_program,
                        std::string_view nc_path, const ProgramStarter& start) {
    LOG_INFO("Открытие УП в Cimco Edit");
    std::expected<StartedProcess, IoError> editor = start(cimco_path, nc_path);
    if (editor) {
        LOG_DEBUG(debug_description(*editor));
        return;
    }
    LOG_WARN("Не удалось открыть УП в Cimco Edit. Открытие резервной программой.");
    LOG_DEBUG(error_text(editor.error()));

    std::expected<StartedProcess, IoError> fallback = start(fallback_program, nc_path);
    if (fallback) {
        LOG_DEBUG(debug_description(*fallback));
        return;
    }
    LOG_WARN("Не удалось запустить резервной программой.");
    LOG_DEBUG(debug_description(fallback.error()));
}

}  // namespace varnelo
