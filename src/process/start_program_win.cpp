#include "process/command_line.hpp"
#include "process/start_program.hpp"
#include "text/path.hpp"
#include "win/console.hpp"
#include "win/environment.hpp"
#include "win/file_attributes.hpp"
#include "win/full_path.hpp"
#include "win/module.hpp"
#include "win/process.hpp"
#include "win/system_folders.hpp"
#include "win/system_path.hpp"
#include "win/wide.hpp"

namespace varnelo {

std::expected<LaunchPlan, IoError> plan_program_start(std::string_view program,
                                                      std::string_view argument) {
    ProgramSearch search{
        text::parent_folder(win::module_file_name()),
        win::system_folder(),
        win::windows_folder(),
        win::environment_variable(L"PATH"),
        [](const std::string& path) { return win::path_exists(path); },
        [](const std::string& path) { return win::full_path_name(path); },
    };
    return plan_launch(program, argument, search);
}

std::expected<StartedProcess, IoError> start_program(std::string_view program,
                                                     std::string_view argument) {
    std::expected<LaunchPlan, IoError> plan = plan_program_start(program, argument);
    if (!plan) return std::unexpected(plan.error());
    std::expected<std::wstring, IoError> application = win::system_path(plan->application);
    if (!application) return std::unexpected(application.error());
    return win::create_process(*application, win::to_wide(plan->command_line));
}

}  // namespace varnelo
