#include "log/debug_description.hpp"

#include <utility>

#include "text/escape.hpp"

namespace varnelo {
namespace {

// Every line indented by four spaces, the last one followed by a comma.
std::string nested(const std::string& block) {
    std::string out = "    ";
    for (char c : block) {
        out += c;
        if (c == '\n') out += "    ";
    }
    return out + ",";
}

}  // namespace

std::string error_text(const IoError& error) {
    if (error.code) return error.message + " (os error " + std::to_string(*error.code) + ")";
    return error.message;
}

std::string debug_description(const IoError& error) {
    if (error.code) {
        return "Os {\n    code: " + std::to_string(*error.code) +
               ",\n    kind: " + std::string(kind_name(error.kind)) +
               ",\n    message: " + text::quoted_escaping_controls(error.message) + ",\n}";
    }
    return "Error {\n    kind: " + std::string(kind_name(error.kind)) +
           ",\n    message: " + text::quoted_escaping_controls(error.message) + ",\n}";
}

std::string debug_description(const StepOutcome& outcome) {
    if (outcome) return "Ok(\n    (),\n)";
    return "Err(\n" + nested(debug_description(outcome.error())) + "\n)";
}

std::string debug_description(const StartedProcess&) {
    return "Child {\n    stdin: None,\n    stdout: None,\n    stderr: None,\n    ..\n}";
}

}  // namespace varnelo
