#pragma once
// Standard streams and the console: the terminal test, writing bytes, and
// writing styled text through console attributes.

#include <windows.h>

#include <optional>
#include <string_view>

#include "text/styled.hpp"

namespace varnelo::win {

/// The process's standard output, or nullptr when it has none.
HANDLE standard_output();

/// A console (its mode can be read), or an MSYS/Cygwin pseudo-terminal pipe.
bool is_terminal(HANDLE stream);

/// True when the handle is a console screen buffer (its buffer info can be read).
bool is_console(HANDLE stream);

/// The console's current text attributes, when it is a console.
std::optional<WORD> console_attributes(HANDLE stream);

/// Turns on virtual-terminal processing; true when it is on afterwards.
bool enable_virtual_terminal(HANDLE stream);

/// Writes UTF-8 text in one piece: WriteConsoleW on a console, whatever its
/// output code page; the bytes unchanged with WriteFile otherwise. False on failure.
bool write_stream(HANDLE stream, std::string_view utf8);

/// Writes styled pieces through console attributes: each styled piece with its
/// attributes (background of `saved` kept), then `saved` restored.
bool write_with_attributes(HANDLE stream, const StyledText& pieces, WORD saved);

/// Reads an environment variable as UTF-8; nothing when unset.
std::optional<std::string> environment_variable(std::wstring_view name);

}  // namespace varnelo::win
