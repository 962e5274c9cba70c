#include "log/debug_description.hpp"

#include <utility>

#include "text/quoted_name.hpp"

namespace varnelo {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    text::append_unicode_escape(out, c);
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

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
               ",\n    message: " + quoted(error.message) + ",\n}";
    }
    return "Error {\n    kind: " + std::string(kind_name(error.kind)) +
           ",\n    message: " + quoted(error.message) + ",\n}";
}

std::string debug_description(const StepOutcome& outcome) {
    if (outcome) return "Ok(\n    (),\n)";
    return "Err(\n" + nested(debug_description(outcome.error())) + "\n)";
}

std::string debug_description(const StartedProcess&) {
    return "Child {\n    stdin: None,\n    stdout: None,\n    stderr: None,\n    ..\n}";
}

}  // namespace varnelo
