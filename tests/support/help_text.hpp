#pragma once
// The help text, byte for byte, as the tool prints it for a program name: the
// one copy the core, Windows and fuzz tests compare with.

#include <string>
#include <string_view>

namespace varnelo::test {

/// Everything after the program name, unstyled.
inline constexpr std::string_view HELP_PLAIN_TAIL =
    " [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  -d, --debug    Print debug messages\n"
    "  -r, --reset    Reset to default settings\n"
    "  -c, --config   Open config file\n"
    "  -h, --help     Print help\n"
    "  -V, --version  Print version\n";

/// Everything after the program name, with ANSI sequences (ending the name's bold).
inline constexpr std::string_view HELP_ANSI_TAIL =
    "\x1b[0m [OPTIONS]\n"
    "\n"
    "\x1b[1m\x1b[4mOptions:\x1b[0m\n"
    "  \x1b[1m-d\x1b[0m, \x1b[1m--debug\x1b[0m    Print debug messages\n"
    "  \x1b[1m-r\x1b[0m, \x1b[1m--reset\x1b[0m    Reset to default settings\n"
    "  \x1b[1m-c\x1b[0m, \x1b[1m--config\x1b[0m   Open config file\n"
    "  \x1b[1m-h\x1b[0m, \x1b[1m--help\x1b[0m     Print help\n"
    "  \x1b[1m-V\x1b[0m, \x1b[1m--version\x1b[0m  Print version\n";

/// The help text for `name`, unstyled.
inline std::string help_plain(std::string_view name) {
    return "Usage: " + std::string(name) + std::string(HELP_PLAIN_TAIL);
}

/// The help text for `name`, with ANSI sequences.
inline std::string help_ansi(std::string_view name) {
    return "\x1b[1m\x1b[4mUsage:\x1b[0m \x1b[1m" + std::string(name) + std::string(HELP_ANSI_TAIL);
}

}  // namespace varnelo::test
