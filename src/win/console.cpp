#include "win/console.hpp"

#include <windows.h>

#include <cstddef>
#include <expected>
#include <string>

#include "base/io_error.hpp"
#include "base/write_all.hpp"
#include "text/output_form.hpp"
#include "text/utf.hpp"
#include "win/os_error.hpp"
#include "win/unique_handle.hpp"
#include "win/wide.hpp"

namespace varnelo::win {
namespace {

constexpr DWORD VT_PROCESSING = 0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
constexpr WORD FOREGROUND_BITS = 0x000F;

IoError no_stream() { return IoError::fixed(ErrorKind::InvalidInput, "no stream"); }

// The name of an MSYS or Cygwin pty pipe looks like
// \msys-1888ae32e00d56aa-pty0-from-master; only its last component matters.
bool is_pty_pipe(HANDLE stream) {
    if (GetFileType(stream) != FILE_TYPE_PIPE) return false;
    // FILE_NAME_INFO is a length followed by the name; leave room for a long one.
    alignas(FILE_NAME_INFO) std::byte buf[sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t)];
    if (!GetFileInformationByHandleEx(stream, FileNameInfo, buf, sizeof buf)) return false;
    const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buf);
    std::wstring_view name(info->FileName, info->FileNameLength / sizeof(wchar_t));
    if (std::size_t slash = name.rfind(L'\\'); slash != std::wstring_view::npos)
        name.remove_prefix(slash + 1);
    bool shell_pipe = name.starts_with(L"msys-") || name.starts_with(L"cygwin-");
    return shell_pipe && name.find(L"-pty") != std::wstring_view::npos;
}

StepOutcome write_bytes(HANDLE stream, std::string_view bytes) {
    // Only whether the text went out matters here, so a failed call is not
    // asked for its code: none counts as interrupted, and none is repeated.
    auto write_once = [stream](std::string_view rest) -> std::expected<std::size_t, IoError> {
        DWORD chunk = rest.size() > 0x40000000 ? 0x40000000 : DWORD(rest.size());
        DWORD done = 0;
        if (!WriteFile(stream, rest.data(), chunk, &done, nullptr))
            return std::unexpected(IoError::fixed(ErrorKind::Other, "WriteFile failed"));
        return done;
    };
    return write_all(write_once, bytes);
}

StepOutcome write_wide(HANDLE stream, std::wstring_view text) {
    while (!text.empty()) {
        // Old consoles refuse very large single writes; 8 K characters is safe.
        DWORD chunk = text.size() > 8192 ? 8192 : DWORD(text.size());
        // Never split a surrogate pair between two writes.
        if (chunk < text.size() && chunk > 1 && text::is_high_surrogate(text[chunk - 1])) --chunk;
        DWORD done = 0;
        if (!WriteConsoleW(stream, text.data(), chunk, &done, nullptr) || done == 0)
            return std::unexpected(IoError::fixed(ErrorKind::Other, "WriteConsoleW failed"));
        text.remove_prefix(done);
    }
    return {};
}

}  // namespace

HANDLE standard_output() {
    HANDLE stream = GetStdHandle(STD_OUTPUT_HANDLE);
    return is_usable(stream) ? stream : nullptr;
}

bool is_terminal(HANDLE stream) {
    if (!is_usable(stream)) return false;
    DWORD mode = 0;
    if (GetConsoleMode(stream, &mode)) return true;
    return is_pty_pipe(stream);
}

bool is_console(HANDLE stream) { return console_attributes(stream).has_value(); }

std::expected<WORD, IoError> console_attributes(HANDLE stream) {
    if (!is_usable(stream)) return std::unexpected(no_stream());
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(stream, &info)) return std::unexpected(last_os_error());
    return info.wAttributes;
}

StepOutcome enable_virtual_terminal(HANDLE stream) {
    if (!is_usable(stream)) return std::unexpected(no_stream());
    DWORD mode = 0;
    if (!GetConsoleMode(stream, &mode)) return std::unexpected(last_os_error());
    if (mode & VT_PROCESSING) return {};
    if (!SetConsoleMode(stream, mode | VT_PROCESSING)) return std::unexpected(last_os_error());
    // Some consoles accept the call but ignore the bit; read it back.
    DWORD after = 0;
    if (!GetConsoleMode(stream, &after)) return std::unexpected(last_os_error());
    if (!(after & VT_PROCESSING))
        return std::unexpected(
            IoError::fixed(ErrorKind::Other, "the console ignores virtual-terminal processing"));
    return {};
}

StepOutcome write_stream(HANDLE stream, std::string_view utf8) {
    if (!is_usable(stream)) return std::unexpected(no_stream());
    if (utf8.empty()) return {};
    DWORD mode = 0;
    bool console = GetConsoleMode(stream, &mode) != FALSE;
    if (output_form(console) == OutputForm::WideConsole) return write_wide(stream, to_wide(utf8));
    return write_bytes(stream, utf8);
}

StepOutcome write_with_attributes(HANDLE stream, const StyledText& pieces, WORD saved) {
    if (!is_usable(stream)) return std::unexpected(no_stream());
    // Every piece is written, also after one that failed; the first failure is told.
    StepOutcome outcome;
    auto keep_first_failure = [&outcome](StepOutcome written) {
        if (outcome && !written) outcome = std::move(written);
    };
    for (const StyledPiece& piece : pieces) {
        if (piece.console_attr == 0) {
            keep_first_failure(write_stream(stream, piece.text));
            continue;
        }
        // Only the foreground changes; background and flags stay as they were.
        SetConsoleTextAttribute(stream, WORD((saved & ~FOREGROUND_BITS) | piece.console_attr));
        keep_first_failure(write_stream(stream, piece.text));
        SetConsoleTextAttribute(stream, saved);
    }
    return outcome;
}

}  // namespace varnelo::win
