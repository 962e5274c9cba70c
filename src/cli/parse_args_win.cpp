#include "cli/parse_args_win.hpp"

#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/styling.hpp"
#include "text/utf.hpp"
#include "win/console.hpp"
#include "win/console_styles.hpp"
#include "win/environment.hpp"
#include "win/module.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

StyleEnvironment style_environment() {
    return {win::environment_variable(L"NO_COLOR"), win::environment_variable(L"CLICOLOR_FORCE"),
            win::environment_variable(L"CLICOLOR"), win::environment_variable(L"TERM"),
            win::environment_variable(L"CI")};
}

// A failed write changes nothing: the status stays what the text says.
void write_text(HANDLE stream, const StyledText& text) {
    const StyleEnvironment env = style_environment();
    const bool styled = styling_applies(StyledStream::HelpText, env, win::is_terminal(stream));
    // Plain text leaves the console's mode as it was.
    const std::optional<std::uint16_t> refused =
        styled ? win::prepare_for_styles(stream) : std::nullopt;
    write_rendered(
        choose_rendering(styled, refused.has_value(), env.term), text,
        [&](const std::string& plain_or_ansi) { return win::write_stream(stream, plain_or_ansi); },
        [&](const StyledText& pieces) {
            return win::write_with_attributes(stream, with_console_foreground(pieces, *refused),
                                              *refused);
        });
}

}  // namespace

std::variant<Args, ParseExit> parse_args() {
    const wchar_t* raw = GetCommandLineW();
    std::u16string_view line = raw ? win::as_utf16(raw) : std::u16string_view();
    std::u16string own_path;
    if (line.empty()) own_path = text::utf8_to_utf16(win::module_file_name().value_or(""));
    return read_command_line(line, own_path);
}

void write_parse_exit(const ParseExit& exit) {
    write_text(
        GetStdHandle(exit.stream == OutputStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
        exit.text);
    // Our own text went out unbuffered; this only empties what the C runtime may hold.
    std::fflush(stdout);
}

}  // namespace varnelo
