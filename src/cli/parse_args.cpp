#include "cli/parse_args.hpp"

#include <span>
#include <string>
#include <vector>

#include "cli/exit_status.hpp"
#include "cli/flags.hpp"
#include "cli/texts.hpp"
#include "cli/words.hpp"

namespace varnelo {

std::variant<Args, ParseExit> read_command_line(std::u16string_view line,
                                                std::u16string_view own_path) {
    std::vector<std::u16string> words = split_command_line(line, own_path);
    ParseOutcome outcome = parse_flags(std::span(words).subspan(1));
    if (auto* args = std::get_if<Args>(&outcome)) return *args;
    std::string name = invocation_name(words.front());
    if (std::holds_alternative<HelpRequested>(outcome))
        return ParseExit{OutputStream::Out, EXIT_DONE, help_text(name)};
    if (std::holds_alternative<VersionRequested>(outcome))
        return ParseExit{OutputStream::Out, EXIT_DONE, version_text()};
    return ParseExit{OutputStream::Err, EXIT_USAGE,
                     usage_error_text(std::get<UsageError>(outcome), name)};
}

}  // namespace varnelo
