#include "process/start_program_win.hpp"
#include "process/command_line.hpp"
#include "process/native_system_folder.hpp"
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
    // A 32-bit tool on 64-bit Windows would find and start SysWOW64's 32-bit
    // twins (or nothing) wherever System32 is named: the system folder, PATH,
    // a configured path. Through the Sysnative alias it looks at and starts
    // the files the 64-bit tool does.
    const std::string system = win::system_folder().value_or("");
    const std::string windows = win::windows_folder().value_or("");
    const std::string native = sysnative_folder(win::runs_under_wow64(), windows);
    ProgramSearch search{
        text::parent_folder(win::module_file_name().value_or("")),
        system,
        windows,
        win::environment_variable(L"PATH"),
        [&](const std::string& path) {
            return win::path_exists(native_path(path, system, native));
        },
        [](const std::string& path) -> std::optional<std::string> {
            std::expected<std::string, IoError> full = win::full_path_name(path);
            if (!full) return std::nullopt;
            return *full;
        },
    };
    std::expected<LaunchPlan, IoError> plan = plan_launch(program, argument, search);
    if (plan) plan->application = native_path(plan->application, system, native);
    return plan;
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
