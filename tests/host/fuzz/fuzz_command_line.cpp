// Arbitrary UTF-16 command lines (the bytes taken in pairs, a last odd byte as
// one more unit). Every line must end in Args, or in help or version text on
// standard output with status 0, or in a usage error on standard error with
// status 2; never anything else, and never text that is not UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/parse_args.hpp"
#include "cli/texts.hpp"
#include "cli/words.hpp"
#include "fuzz_checks.hpp"
#include "support/help_text.hpp"

namespace {

using namespace varnelo;
using test::fuzz_check;

constexpr std::u16string_view OWN_PATH = u"C:\\Program Files\\varnelo\\varnelo.exe";

using test::HELP_PLAIN_TAIL;

constexpr std::string_view ERROR_END = "For more information, try '--help'.\n";

// A shown program name: something, and no folder left in it.
bool plausible_name(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/") == std::string_view::npos;
}

// Whether a word names an own flag, in its long form or inside a cluster.
bool names_flag(std::u16string_view word, std::u16string_view long_form, char16_t letter) {
    if (word == long_form) return true;
    return word.size() > 1 && word[0] == u'-' && word[1] != u'-' &&
           word.substr(1).find(letter) != std::u16string_view::npos;
}

// An accepted line holds flag words only: each own flag at most once, so at
// most three of them, then perhaps "--" as the last word.
void check_args(const Args& args, std::u16string_view line, std::string_view input) {
    std::vector<std::u16string> words = split_command_line(line, OWN_PATH);
    fuzz_check(words.size() <= 5, "more words accepted than there are flags", input);
    for (std::size_t i = 1; i < words.size(); ++i)
        fuzz_check(words[i].size() > 1 && words[i][0] == u'-', "a word that is no flag accepted",
                   input);
    struct Field {
        bool set;
        std::u16string_view long_form;
        char16_t letter;
    };
    for (const Field& f : {Field{args.debug, u"--debug", u'd'}, Field{args.reset, u"--reset", u'r'},
                           Field{args.config, u"--config", u'c'}}) {
        bool named = false;
        for (std::size_t i = 1; i < words.size(); ++i)
            named = named || names_flag(words[i], f.long_form, f.letter);
        fuzz_check(named == f.set, "a field does not match the words given", input);
    }
}

// The program name in a help text, or nothing when it is no help text.
std::optional<std::string_view> help_name(std::string_view text) {
    if (!text.starts_with("Usage: ") || !text.ends_with(HELP_PLAIN_TAIL) ||
        text.size() < 7 + HELP_PLAIN_TAIL.size())
        return std::nullopt;
    return text.substr(7, text.size() - 7 - HELP_PLAIN_TAIL.size());
}

// The name help shows for the same program word: usage errors must show it too.
std::string name_shown_for(std::u16string_view program_word) {
    std::u16string line = u"\"" + std::u16string(program_word) + u"\" -h";
    auto exit = std::get<ParseExit>(read_command_line(line, OWN_PATH));
    std::string text = render_plain(exit.text);
    std::optional<std::string_view> name = help_name(text);
    test::fuzz_check(name.has_value(), "-h gives no help", text);
    return std::string(*name);
}

// "[OPTIONS]", or the long form of one or more flags.
bool is_usage_tail(std::string_view tail) {
    if (tail == " [OPTIONS]") return true;
    if (tail.empty()) return false;
    while (!tail.empty()) {
        bool known = false;
        for (std::string_view flag :
             {" --debug", " --reset", " --config", " --help", " --version"}) {
            if (tail.starts_with(flag) &&
                (tail.size() == flag.size() || tail[flag.size()] == ' ')) {
                tail.remove_prefix(flag.size());
                known = true;
                break;
            }
        }
        if (!known) return false;
    }
    return true;
}

void check_exit(const ParseExit& exit, std::u16string_view line, std::string_view input) {
    std::string plain = render_plain(exit.text);
    fuzz_check(test::well_formed_utf8(plain), "output text is not UTF-8", plain);
    fuzz_check(test::well_formed_utf8(render_ansi(exit.text)), "styled output text is not UTF-8",
               plain);
    std::string name = name_shown_for(split_command_line(line, OWN_PATH).front());
    fuzz_check(plausible_name(name), "help shows no program name", name);
    if (exit.status == 0) {
        fuzz_check(exit.stream == OutputStream::Out, "help or version not on standard output",
                   input);
        if (plain == "varnelo 0.1.0\n") return;
        fuzz_check(help_name(plain) == name, "status 0 without help or version", plain);
        return;
    }
    fuzz_check(exit.status == 2, "an exit status other than 0 and 2", input);
    fuzz_check(exit.stream == OutputStream::Err, "usage error not on standard error", input);
    std::string_view text = plain;
    fuzz_check(text.starts_with("error: ") && text.ends_with(ERROR_END),
               "usage error of another form", plain);
    std::string usage_start = "\n\nUsage: " + name;
    std::size_t usage = text.rfind(usage_start);
    fuzz_check(usage != std::string_view::npos, "usage line without the program name", plain);
    std::size_t tail_end = text.size() - ERROR_END.size() - 2;
    fuzz_check(tail_end >= usage + usage_start.size() && text.substr(tail_end, 2) == "\n\n",
               "no blank line before the last", plain);
    std::string_view tail =
        text.substr(usage + usage_start.size(), tail_end - usage - usage_start.size());
    fuzz_check(is_usage_tail(tail), "usage line of another form", plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string line;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        line.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    if (size % 2 == 1) line.push_back(char16_t(data[size - 1]));
    std::string_view input(reinterpret_cast<const char*>(data), size);

    std::variant<Args, ParseExit> outcome = read_command_line(line, OWN_PATH);
    if (const Args* args = std::get_if<Args>(&outcome))
        check_args(*args, line, input);
    else
        check_exit(std::get<ParseExit>(outcome), line, input);
    return 0;
}
