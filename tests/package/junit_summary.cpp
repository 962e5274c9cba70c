#include "junit_summary.hpp"

#include <charconv>

namespace varnelo::package {
namespace {

std::string unescaped(std::string_view s) {
    static constexpr std::pair<std::string_view, char> NAMED[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '&') {
            bool done = false;
            for (const auto& [entity, c] : NAMED) {
                if (s.substr(i).starts_with(entity)) {
                    out += c;
                    i += entity.size();
                    done = true;
                    break;
                }
            }
            if (done) continue;
            // Numeric references: GoogleTest writes line ends as &#x0A;.
            std::size_t end = s.find(';', i);
            if (s.substr(i).starts_with("&#x") && end != std::string_view::npos) {
                unsigned code = 0;
                std::from_chars(s.data() + i + 3, s.data() + end, code, 16);
                if (code < 0x80) {
                    out += char(code);
                    i = end + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

// The value of attribute `name` inside one tag's text; empty when absent.
std::string attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return {};
    at += key.size();
    std::size_t end = tag.find('"', at);
    if (end == std::string_view::npos) return {};
    return unescaped(tag.substr(at, end - at));
}

int number(std::string_view tag, std::string_view name) {
    std::string text = attribute(tag, name);
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The reason GTEST_SKIP was given: its message is "file:line", a line end
// and the text, so the text is what follows the first line end.
std::string skip_reason(const std::string& message) {
    std::size_t nl = message.find('\n');
    return nl == std::string::npos ? message : message.substr(nl + 1);
}

}  // namespace

std::optional<JunitSummary> read_junit(std::string_view xml) {
    JunitSummary summary;
    bool seen_root = false;
    std::string current;  // Suite.Test of the open <testcase>
    bool current_skipped = false;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        std::size_t end = xml.find('>', at);
        if (end == std::string_view::npos) break;
        std::string_view tag = xml.substr(at, end - at);
        auto is = [&](std::string_view name) {
            return tag.substr(1).starts_with(name) && tag.size() > name.size() + 1 &&
                   (tag[name.size() + 1] == ' ' || tag[name.size() + 1] == '/');
        };
        if (is("testsuites")) {
            seen_root = true;
            summary.tests = number(tag, "tests");
            summary.failures = number(tag, "failures");
            summary.errors = number(tag, "errors");
            summary.disabled = number(tag, "disabled");
        } else if (is("testcase")) {
            current = attribute(tag, "classname") + "." + attribute(tag, "name");
            current_skipped = attribute(tag, "result") == "skipped";
            if (current_skipped) summary.skipped.push_back({current, ""});
        } else if (is("skipped") && current_skipped && !summary.skipped.empty() &&
                   summary.skipped.back().name == current) {
            summary.skipped.back().reason = skip_reason(attribute(tag, "message"));
        } else if (is("failure") && (summary.failed.empty() || summary.failed.back() != current)) {
            summary.failed.push_back(current);
        }
        at = end;
    }
    if (!seen_root) return std::nullopt;
    return summary;
}

}  // namespace varnelo::package
