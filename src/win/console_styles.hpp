#pragma once
// Preparing a standard stream for styled text.

#include <cstdint>
#include <optional>

namespace varnelo::win {

/// Switches a console to virtual-terminal processing, so that it reads ANSI
/// sequences. The console's current text attributes when it is a console that
/// refused; nothing when the stream is no console or the console took it.
/// The old mode is not put back at exit.
std::optional<std::uint16_t> prepare_for_styles(void* stream);

}  // namespace varnelo::win
