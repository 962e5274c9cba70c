#pragma once
// How a program is found and what command line it is given, so that the one
// argument arrives as exactly one argument, and a batch file's argument is
// never read by cmd.exe as commands or variables.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/io_error.hpp"

namespace varnelo {

/// The facts a program lookup needs, gathered by the caller.
struct ProgramSearch {
    std::string exe_folder;      ///< folder of the running tool's exe (empty: unknown)
    std::string system_folder;   ///< Windows system folder (empty: unknown)
    std::string windows_folder;  ///< Windows folder (empty: unknown)
    std::optional<std::string> path_variable;             ///< "PATH", when set
    std::function<bool(const std::string&)> path_exists;  ///< the path's attributes can be read
    /// The full path the system makes of a path (GetFullPathNameW); nothing,
    /// or no function, leaves the path as it is.
    std::function<std::optional<std::string>(const std::string&)> full_path;
};

/// What to hand to process creation.
struct LaunchPlan {
    std::string application;   ///< the file to run
    std::string command_line;  ///< the command line it is given

    bool operator==(const LaunchPlan&) const = default;
};

/// The file a program text names: a path as it is (or with ".exe" when that
/// exists), a bare name searched in the tool's folder, the system folder, the
/// Windows folder and PATH.
std::expected<std::string, IoError> find_program_file(std::string_view program,
                                                      const ProgramSearch& search);

/// The file a path names once the trailing dots and spaces of its last
/// component and a default-stream suffix ("::$DATA", any case) are dropped,
/// as Windows drops them when it opens the file ("C:\t\run.bat. ." ->
/// "C:\t\run.bat"). Under the "\\?\" prefix only the stream suffix goes:
/// Windows normalises nothing there.
std::string opened_file_path(std::string_view path);

/// True for a path whose opened file ends in ".bat" or ".cmd", in any letter case.
bool is_batch_file(std::string_view path);

/// One argument quoted so that the C runtime's splitting gives it back whole.
std::string quote_argument(std::string_view argument);

/// One argument encoded for cmd.exe: nothing in it is expanded or run.
std::expected<std::string, IoError> encode_batch_argument(std::string_view argument);

/// The program text in double quotes, a space, the quoted argument.
std::expected<std::string, IoError> program_command_line(std::string_view program,
                                                         std::string_view argument);

/// cmd.exe /e:ON /v:OFF /d /c ""batch" argument", the argument encoded and
/// every percent sign of the batch path neutralised the same way.
std::expected<std::string, IoError> batch_command_line(std::string_view batch_path,
                                                       std::string_view argument);

/// Finds the program and builds its command line; a program whose full path
/// opens a batch file runs through cmd.exe from the system folder, given that
/// opened path.
std::expected<LaunchPlan, IoError> plan_launch(std::string_view program, std::string_view argument,
                                               const ProgramSearch& search);

}  // namespace varnelo
