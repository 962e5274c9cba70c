#pragma once
// Starting a process that the tool lets go of at once.

#include <expected>
#include <string>

#include "base/io_error.hpp"
#include "base/started_process.hpp"

namespace varnelo::win {

/// CreateProcessW with `application` as the file to run and `command_line` as
/// its command line; the environment and current folder are inherited, the
/// standard streams are inheritable copies of the tool's own, the only
/// creation flag is CREATE_UNICODE_ENVIRONMENT. Both handles are closed at once.
std::expected<StartedProcess, IoError> create_process(const std::wstring& application,
                                                      std::wstring command_line);

}  // namespace varnelo::win
