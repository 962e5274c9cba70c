#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/parse_args.hpp"
#include "cli/styling.hpp"
#include "text/utf.hpp"
#include "win/console.hpp"
#include "win/environment.hpp"
#include "win/module.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

static_assert(ATTR_GREEN == FOREGROUND_GREEN && ATTR_RED == FOREGROUND_RED &&
              ATTR_INTENSITY == FOREGROUND_INTENSITY && ATTR_UNDERSCORE == COMMON_LVB_UNDERSCORE);

StyleEnvironment style_environment() {
    return {win::environment_variable(L"NO_COLOR"), win::environment_variable(L"CLICOLOR_FORCE"),
            win::environment_variable(L"CLICOLOR"), win::environment_variable(L"TERM"),
            win::environment_variable(L"CI")};
}

// A failed write changes nothing: the status stays what the text says.
void write_text(HANDLE stream, const StyledText& text) {
    const StyleEnvironment env = style_environment();
    const bool styled = styling_applies(env, win::is_terminal(stream));
    const bool console = win::is_console(stream);
    const bool vt_on = styled && console && win::enable_virtual_terminal(stream);
    write_rendered(
        choose_rendering(styled, console, vt_on, env.term), text,
        [&](const std::string& plain_or_ansi) { return win::write_stream(stream, plain_or_ansi); },
        [&](const StyledText& pieces) {
            if (std::optional<WORD> saved = win::console_attributes(stream))
                return win::write_with_attributes(stream, with_console_foreground(pieces, *saved),
                                                  *saved);
            return win::write_stream(stream, render_plain(pieces));
        });
}

}  // namespace

Args parse_args() {
    const wchar_t* raw = GetCommandLineW();
    std::u16string_view line = raw ? win::as_utf16(raw) : std::u16string_view();
    std::u16string own_path;
    if (line.empty()) own_path = text::utf8_to_utf16(win::module_file_name().value_or(""));

    std::variant<Args, ParseExit> result = read_command_line(line, own_path);
    if (const Args* args = std::get_if<Args>(&result)) return *args;

    const ParseExit& exit = std::get<ParseExit>(result);
    write_text(
        GetStdHandle(exit.stream == OutputStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
        exit.text);
    // Our own text went out unbuffered; this only empties what the C runtime may hold.
    std::fflush(stdout);
    ExitProcess(UINT(exit.status));
}

}  // namespace varnelo
