// Command lines for started programs, from arbitrary arguments. The first byte
// picks a program, the rest becomes the argument (every input gives one).
//  - For a program: the C runtime's splitting gives back exactly the program
//    and that one argument.
//  - For a batch file: cmd.exe sees no operator, separator or variable outside
//    double quotes, every percent sign inside them carries the neutralising
//    group, nothing breaks the line, and once cmd has dropped the groups the
//    C runtime's splitting again gives back the argument.
// The only refusals are a NUL anywhere and, for a batch file, a line break.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/words.hpp"
#include "fuzz_checks.hpp"
#include "log/debug_description.hpp"
#include "process/command_line.hpp"
#include "text/utf.hpp"

namespace {

using namespace varnelo;
using test::fuzz_check;
using test::fuzz_fail;

// Programs as a configuration could name them: no double quotes, which no
// Windows file name has.
constexpr std::array<std::string_view, 6> PROGRAMS{
    "notepad",
    "C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe",
    "C:\\Program Files (x86)\\CIMCO Edit 8\\CIMCOEdit.exe",
    "D:\\Станки\\редактор\tУП.exe",
    "\\\\server\\share\\a\\\\b\\edit \xF0\x9F\x94\xA7.exe",
    "C:\\a&b\\(x)\\^y!z\\run.bat",
};

// Code points a byte at or above 0x80 stands for when it comes alone.
constexpr std::array<char32_t, 24> SPECIAL{
    U' ',      U'\t',     U'"',      U'\\',     U'%',      U'!',      U'^',          U'&',
    U'|',      U'<',      U'>',      U'(',      U')',      U',',      U';',          U'=',
    U'\u00A0', U'\u0085', U'\u2028', U'\u3000', U'\u0416', U'\uFEFF', U'\U0001F527', U'\r'};

// Bytes below 0x80 are themselves; 0x80..0xBF name a special code point; a
// byte from 0xC0 takes the next two with it for any code point (surrogates
// folded away).
std::string argument_from(const std::uint8_t* data, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t b = data[i];
        if (b < 0x80) {
            out.push_back(char(b));
        } else if (b < 0xC0) {
            text::append_utf8(out, SPECIAL[(b - 0x80) % SPECIAL.size()]);
        } else {
            char32_t cp = char32_t(b & 0x3F) << 16;
            if (i + 1 < size) cp |= char32_t(data[++i]) << 8;
            if (i + 1 < size) cp |= char32_t(data[++i]);
            cp %= 0x110000;
            if (cp >= 0xD800 && cp <= 0xDFFF) cp -= 0x800;
            text::append_utf8(out, cp);
        }
    }
    return out;
}

std::u16string wide(std::string_view s) { return text::utf8_to_utf16(s); }

void check_refusal(const IoError& error, std::string_view argument, bool is_batch) {
    std::string text = error_text(error);
    if (argument.find('\0') != std::string_view::npos) {
        fuzz_check(text == "nul byte found in provided data", "a NUL refused with another text",
                   text);
        return;
    }
    if (is_batch && argument.find_first_of("\r\n") != std::string_view::npos) {
        fuzz_check(text == "batch file arguments are invalid",
                   "a line break refused with another text", text);
        return;
    }
    fuzz_fail("an argument refused: " + text, argument);
}

void check_program_line(std::string_view program, std::string_view argument) {
    auto line = program_command_line(program, argument);
    if (!line) return check_refusal(line.error(), argument, false);
    fuzz_check(argument.find('\0') == std::string_view::npos, "a NUL passed on", *line);
    std::vector<std::u16string> words = split_command_line(wide(*line), u"unused");
    fuzz_check(words.size() == 2, "the argument does not arrive as one word", *line);
    fuzz_check(words[0] == wide(program), "the program word changed", *line);
    fuzz_check(words[1] == wide(argument), "the argument arrives changed", *line);
}

constexpr std::string_view PERCENT_GROUP = "%%cd:~,%";

// cmd.exe's view of the argument part: a double quote always toggles, and
// outside quotes nothing may act or split; inside, a percent sign only ever
// starts the group that stands for one.
void check_batch_argument(std::string_view part, std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < part.size(); ++i) {
        char c = part[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted) {
            fuzz_check(std::string_view("&|<>^()%! \t,;=").find(c) == std::string_view::npos,
                       "a character cmd.exe acts on stands outside quotes", line);
            continue;
        }
        if (c == '%') {
            fuzz_check(part.substr(i).starts_with(PERCENT_GROUP),
                       "a bare percent sign inside quotes", line);
            i += PERCENT_GROUP.size() - 1;
        }
    }
    fuzz_check(!quoted, "the argument leaves a quote open", line);
}

void check_batch_line(std::string_view batch, std::string_view argument) {
    auto line = batch_command_line(batch, argument);
    if (!line) return check_refusal(line.error(), argument, true);
    fuzz_check(argument.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos,
               "a NUL or line break passed on", *line);
    fuzz_check(line->find_first_of("\r\n") == std::string::npos, "a line break in the command line",
               *line);

    std::string head = "cmd.exe /e:ON /v:OFF /d /c \"\"" + std::string(batch) + "\" ";
    std::string_view rest = *line;
    fuzz_check(rest.starts_with(head) && rest.ends_with('"'),
               "the batch command line has another form", *line);
    std::string_view part = rest.substr(head.size(), rest.size() - head.size() - 1);
    check_batch_argument(part, *line);

    // cmd.exe turns each group back into the percent sign it stands before.
    std::string seen(part);
    for (std::size_t p = 0; (p = seen.find(PERCENT_GROUP, p)) != std::string::npos; ++p)
        seen.erase(p, PERCENT_GROUP.size() - 1);
    std::vector<std::u16string> words = split_command_line(u"x " + wide(seen), u"unused");
    fuzz_check(words.size() == 2 && words[1] == wide(argument),
               "the batch argument arrives changed", *line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view program = PROGRAMS[data[0] % PROGRAMS.size()];
    std::string argument = argument_from(data + 1, size - 1);
    fuzz_check(test::well_formed_utf8(argument), "the argument built is not UTF-8", argument);

    check_program_line(program, argument);
    if (is_batch_file(program))
        check_batch_line(program, argument);
    else
        check_batch_line("C:\\Users\\Public\\NC post\\open.cmd", argument);
    return 0;
}
