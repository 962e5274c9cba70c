#include "handoff/command_line.hpp"
#include "handoff/start_program.hpp"
#include "win/console.hpp"
#include "win/file_attributes.hpp"
#include "win/module.hpp"
#include "win/process.hpp"
#include "win/system_folders.hpp"
#include "win/wide.hpp"

namespace varnelo {

std::expected<StartedProcess, IoError> start_program(std::string_view program,
                                                     std::string_view argument) {
    ProgramSearch search{
        parent_folder(win::module_file_name()),
        win::system_directory(),
        win::windows_directory(),
        win::environment_variable(L"PATH"),
        [](const std::string& path) { return win::path_attributes(path).has_value(); },
    };
    std::expected<LaunchPlan, IoError> plan = plan_launch(program, argument, search);
    if (!plan) return std::unexpected(plan.error());
    return win::create_process(win::to_wide(plan->application), win::to_wide(plan->command_line));
}

}  // namespace varnelo
