#include "process/command_line.hpp"

#include "base/nul_byte.hpp"
#include "text/path.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

IoError no_file_name() {
    return IoError::fixed(ErrorKind::InvalidInput, "program path has no file name");
}
IoError not_found() { return IoError::fixed(ErrorKind::NotFound, "program not found"); }
IoError bad_batch_path() {
    return IoError::fixed(ErrorKind::InvalidInput,
                          "Windows file names may not contain `\"` or end with `\\`");
}
IoError bad_batch_argument() {
    return IoError::fixed(ErrorKind::InvalidInput, "batch file arguments are invalid");
}

// A percent sign as cmd.exe must see it so that it expands nothing: see
// encode_batch_argument.
constexpr std::string_view PERCENT_ESCAPE = "%%cd:~,%";

using text::ends_with_path_name;
using text::is_separator;
using text::join_path;

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool is_plain_for_cmd(char32_t cp) {
    if (cp >= 0x80) return true;  // only ASCII punctuation means something to cmd.exe
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'))
        return true;
    return std::string_view("#$*+-./:?@\\_").find(char(cp)) != std::string_view::npos;
}

bool needs_batch_quotes(std::string_view argument) {
    if (argument.empty() || argument.back() == '\\') return true;
    std::size_t pos = 0;
    while (pos < argument.size()) {
        char32_t cp = text::next_code_point(argument, pos);
        if (is_control(cp) || !is_plain_for_cmd(cp)) return true;
    }
    return false;
}

// The argument, in double quotes when `wrap`, each character but a backslash
// written as `escape` gives it (nothing: the character itself). A run of
// backslashes is doubled before a quote, the argument's own or the closing
// one, so that it escapes none of them; anywhere else it stands as it is.
std::string with_backslash_runs(std::string_view argument, bool wrap,
                                std::string_view (*escape)(char)) {
    std::string out;
    out.reserve(argument.size() + 2);
    if (wrap) out += '"';
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 : backslashes, '\\');
        backslashes = 0;
        std::string_view escaped = escape(c);
        if (escaped.empty())
            out += c;
        else
            out += escaped;
    }
    out.append(wrap ? backslashes * 2 : backslashes, '\\');
    if (wrap) out += '"';
    return out;
}

// "\\?\" (and the system's own "\??\") hand a path to the file system as it
// is: a trailing dot or space is part of the name there. "\\.\", "//?/" and
// plain paths are normalised first.
bool is_unnormalised(std::string_view path) {
    return path.starts_with("\\\\?\\") || path.starts_with("\\??\\");
}

}  // namespace

std::expected<std::string, IoError> find_program_file(std::string_view program,
                                                      const ProgramSearch& search) {
    if (program.empty() || is_separator(program.back())) return std::unexpected(no_file_name());

    if (program.find_first_of("\\/") != std::string_view::npos) {
        if (ends_with_path_name(program, ".exe")) return std::string(program);
        std::string with_exe = std::string(program) + ".exe";
        if (search.path_exists(with_exe)) return with_exe;
        return std::string(program);
    }

    std::string file_name(program);
    if (program.find('.') == std::string_view::npos) file_name += ".exe";
    auto try_folder = [&](std::string_view folder) -> std::optional<std::string> {
        // An unknown folder is skipped: joined with nothing, the name would
        // land in the root of the current drive.
        if (folder.empty()) return std::nullopt;
        std::string candidate = join_path(folder, file_name);
        if (search.path_exists(candidate)) return candidate;
        return std::nullopt;
    };
    for (const std::string* folder :
         {&search.exe_folder, &search.system_folder, &search.windows_folder})
        if (auto found = try_folder(*folder)) return *found;
    if (search.path_variable) {
        std::string_view rest = *search.path_variable;
        for (;;) {
            std::size_t semicolon = rest.find(';');
            if (auto found = try_folder(rest.substr(0, semicolon))) return *found;
            if (semicolon == std::string_view::npos) break;
            rest.remove_prefix(semicolon + 1);
        }
    }
    return std::unexpected(not_found());
}

std::string opened_file_path(std::string_view path) {
    constexpr std::string_view DEFAULT_STREAM = "::$data";
    // The stream suffix is the file system's own syntax and counts under
    // every prefix; trailing dots and spaces go only where the path is normalised.
    const bool normalised = !is_unnormalised(path);
    std::size_t separator = text::last_separator(path);
    std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
    std::string_view kept = path;
    for (;;) {
        if (kept.size() > name_start + DEFAULT_STREAM.size() &&
            ends_with_path_name(kept, DEFAULT_STREAM)) {
            kept.remove_suffix(DEFAULT_STREAM.size());
            continue;
        }
        if (!normalised) break;
        // A name of nothing but dots and spaces ("." or "..") is a step in the
        // path, which only the full-path resolution can take.
        std::size_t last = kept.find_last_not_of(". ");
        if (last == std::string_view::npos || last < name_start || last + 1 == kept.size()) break;
        kept = kept.substr(0, last + 1);
    }
    return std::string(kept);
}

bool is_batch_file(std::string_view path) {
    std::string opened = opened_file_path(path);
    return ends_with_path_name(opened, ".bat") || ends_with_path_name(opened, ".cmd");
}

std::string quote_argument(std::string_view argument) {
    bool wrap = argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
    // A quote is escaped by one more backslash after its doubled run.
    return with_backslash_runs(argument, wrap,
                               [](char c) -> std::string_view { return c == '"' ? "\\\"" : ""; });
}

std::expected<std::string, IoError> encode_batch_argument(std::string_view argument) {
    if (argument.find_first_of("\r\n") != std::string_view::npos)
        return std::unexpected(bad_batch_argument());
    bool wrap = needs_batch_quotes(argument);
    return with_backslash_runs(argument, wrap, [](char c) -> std::string_view {
        // cmd.exe expands %name% even inside quotes. "%cd:~,%" is an empty
        // slice of a variable that always exists: it expands to nothing,
        // and it stands between every percent sign and what follows, so no
        // two of them can pair up. (Without the comma, "%cd:~%" is the
        // whole current folder.)
        return c == '"' ? "\"\"" : c == '%' ? PERCENT_ESCAPE : std::string_view();
    });
}

std::expected<std::string, IoError> program_command_line(std::string_view program,
                                                         std::string_view argument) {
    if (StepOutcome clean = refuse_nul_bytes({program, argument}); !clean)
        return std::unexpected(clean.error());
    std::string line;
    line.reserve(program.size() + argument.size() + 5);
    line.append("\"").append(program).append("\" ").append(quote_argument(argument));
    return line;
}

std::expected<std::string, IoError> batch_command_line(std::string_view batch_path,
                                                       std::string_view argument) {
    if (StepOutcome clean = refuse_nul_bytes({batch_path, argument}); !clean)
        return std::unexpected(clean.error());
    if (batch_path.find('"') != std::string_view::npos || batch_path.ends_with('\\'))
        return std::unexpected(bad_batch_path());
    std::expected<std::string, IoError> encoded = encode_batch_argument(argument);
    if (!encoded) return std::unexpected(encoded.error());
    std::string line = "cmd.exe /e:ON /v:OFF /d /c \"\"";
    // cmd.exe expands %name% in the program path too, and would then run
    // another batch file: its percent signs get the same empty slice.
    for (char c : batch_path) {
        if (c == '%')
            line += PERCENT_ESCAPE;
        else
            line += c;
    }
    line.append("\" ").append(*encoded).append("\"");
    return line;
}

std::expected<LaunchPlan, IoError> plan_launch(std::string_view program, std::string_view argument,
                                               const ProgramSearch& search) {
    // Checked before the lookup: a name cut short at the NUL could find another file.
    if (StepOutcome clean = refuse_nul_bytes({program, argument}); !clean)
        return std::unexpected(clean.error());
    std::expected<std::string, IoError> found = find_program_file(program, search);
    if (!found) return std::unexpected(found.error());

    // Windows runs a file through cmd.exe by the name it opens, not by the
    // text it was given: "run.bat." and "run.bat::$DATA" are run.bat. A
    // "\\?\" path is full already and the system leaves it as it is, so it
    // is not resolved here either (Wine's resolution would drop its dots).
    std::optional<std::string> full =
        search.full_path && !is_unnormalised(*found) ? search.full_path(*found) : std::nullopt;
    std::string opened = opened_file_path(full ? *full : *found);
    if (!is_batch_file(opened)) {
        std::expected<std::string, IoError> line = program_command_line(program, argument);
        if (!line) return std::unexpected(line.error());
        return LaunchPlan{*found, *line};
    }
    // Without the system folder there is no cmd.exe we can trust; a bare
    // "cmd.exe" would be looked for in the current folder.
    if (search.system_folder.empty()) return std::unexpected(not_found());
    std::expected<std::string, IoError> line = batch_command_line(opened, argument);
    if (!line) return std::unexpected(line.error());
    return LaunchPlan{join_path(search.system_folder, "cmd.exe"), *line};
}

}  // namespace varnelo
