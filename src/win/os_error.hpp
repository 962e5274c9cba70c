#pragma once
// Operating-system errors as IoError values.

#include <cstdint>
#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// The system's message for a code, trailing spaces and line breaks removed,
/// or the "OS Error N (FormatMessageW() returned error M)" text.
std::string system_message(std::uint32_t code);

/// IoError for a Windows error code.
IoError os_error(std::uint32_t code);

/// IoError for GetLastError().
IoError last_os_error();

}  // namespace varnelo::win
