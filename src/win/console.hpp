#pragma once
// Standard streams and the console: the terminal test, writing bytes, and
// writing styled text through console attributes.

#include <cstdint>
#include <expected>
#include <string_view>

#include "base/io_error.hpp"
#include "text/styled.hpp"

namespace varnelo::win {

/// The process's standard output, or nullptr when it has none.
void* standard_output();

/// A console (its mode can be read), or an MSYS/Cygwin pseudo-terminal pipe.
bool is_terminal(void* stream);

/// True when the handle is a console screen buffer (its buffer info can be read).
bool is_console(void* stream);

/// The console's current text attributes; the system's error when the
/// stream is no console (its screen buffer cannot be read).
std::expected<std::uint16_t, IoError> console_attributes(void* stream);

/// Turns on virtual-terminal processing; fails unless it is on afterwards.
StepOutcome enable_virtual_terminal(void* stream);

/// Writes UTF-8 text in one piece: WriteConsoleW on a console, whatever its
/// output code page; the bytes unchanged with WriteFile otherwise. Only
/// whether the text went out is told, not the system's reason.
StepOutcome write_stream(void* stream, std::string_view utf8);

/// Writes styled pieces through console attributes: each styled piece with its
/// attributes (background of `saved` kept), then `saved` restored. Fails when
/// one of the pieces did not go out.
StepOutcome write_with_attributes(void* stream, const StyledText& pieces, std::uint16_t saved);

}  // namespace varnelo::win
