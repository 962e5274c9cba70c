#include "config/yaml_writer.hpp"

#include <yaml.h>

#include <climits>
#include <memory>
#include <new>
#include <string_view>
#include <variant>
#include <vector>

#include "config/yaml_reader.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

const yaml_char_t* bytes_of(std::string_view s) {
    return reinterpret_cast<const yaml_char_t*>(s.data());
}

int on_output(void* data, unsigned char* buffer, size_t size) {
    static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(buffer), size);
    return 1;
}

struct EmitterDelete {
    void operator()(yaml_emitter_t* emitter) const {
        yaml_emitter_delete(emitter);
        delete emitter;
    }
};

// An emitter set up for use; none when there is no memory for one.
std::unique_ptr<yaml_emitter_t, EmitterDelete> make_emitter() {
    std::unique_ptr<yaml_emitter_t> emitter(new (std::nothrow) yaml_emitter_t());
    if (!emitter || !yaml_emitter_initialize(emitter.get())) return nullptr;
    return std::unique_ptr<yaml_emitter_t, EmitterDelete>(emitter.release());
}

class Emitter {
public:
    explicit Emitter(std::string& out) : emitter_(make_emitter()) {
        if (!emitter_) return;
        yaml_emitter_set_output(emitter_.get(), on_output, &out);
        yaml_emitter_set_unicode(emitter_.get(), 1);  // Cyrillic names stay letters, not escapes
        yaml_emitter_set_width(emitter_.get(), -1);   // never wrap long paths
        yaml_emitter_set_break(emitter_.get(), YAML_LN_BREAK);
    }

    bool ready() const { return emitter_ != nullptr; }

    // Hands an initialised event to the emitter, which takes it over.
    bool emit(int initialised, yaml_event_t& event) {
        if (!initialised) {
            failed_event_ = true;
            return false;
        }
        return yaml_emitter_emit(emitter_.get(), &event) != 0;
    }

    YamlWriteError error() const {
        if (failed_event_) return YamlWriteError{"text is not valid UTF-8"};
        return YamlWriteError{emitter_->problem ? emitter_->problem : "cannot write YAML"};
    }

private:
    std::unique_ptr<yaml_emitter_t, EmitterDelete> emitter_;
    bool failed_event_ = false;
};

// libyaml's emitter takes every character beyond U+FFFF (an emoji in a
// login name) for unprintable and writes the whole text double-quoted with
// escapes. It is handed such characters as one private-use character that no
// text of the record holds, which it writes as it is, and the originals are
// put back into its output in order.
class AstralStandIn {
public:
    explicit AstralStandIn(const AppConfig& config) {
        constexpr char32_t FIRST = 0xE000, LAST = 0xF8FF;  // the private-use area
        std::vector<bool> taken(LAST - FIRST + 1);
        auto note = [&](std::string_view text) {
            for (char32_t cp : text::code_points(text))
                if (cp >= FIRST && cp <= LAST) taken[cp - FIRST] = true;
        };
        note(config.cimco_path);
        note(config.fallback_program);
        note(config.output_path);
        for (const std::string& extension : config.support_extensions) note(extension);
        for (char32_t cp = FIRST; cp <= LAST; ++cp) {
            if (taken[cp - FIRST]) continue;
            text::append_utf8(stand_in_, cp);
            break;
        }
    }

    // The text with each character beyond U+FFFF replaced by the stand-in.
    // Left alone when no stand-in is free (the emitter then escapes them) and
    // when it is not UTF-8 (the emitter then refuses it).
    std::string hide(std::string_view text) {
        if (stand_in_.empty() || !text::is_valid_utf8(text)) return std::string(text);
        std::string out;
        out.reserve(text.size());
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t from = pos;
            if (text::next_code_point(text, pos) > 0xFFFF) {
                hidden_.emplace_back(text.substr(from, pos - from));
                out += stand_in_;
            } else {
                out.append(text.substr(from, pos - from));
            }
        }
        return out;
    }

    // Puts the hidden characters back; false when the output does not hold
    // exactly one stand-in for each of them.
    bool restore(std::string& out) const {
        if (hidden_.empty()) return true;
        std::string restored;
        restored.reserve(out.size());
        std::size_t next = 0, from = 0;
        for (std::size_t at; (at = out.find(stand_in_, from)) != std::string::npos;
             from = at + stand_in_.size()) {
            if (next == hidden_.size()) return false;
            restored.append(out, from, at - from).append(hidden_[next++]);
        }
        if (next != hidden_.size()) return false;
        restored.append(out, from);
        out = std::move(restored);
        return true;
    }

private:
    std::string stand_in_;             // UTF-8; empty when every candidate is taken
    std::vector<std::string> hidden_;  // the replaced characters, in order
};

bool emit_text(Emitter& e, AstralStandIn& astral, std::string_view text) {
    yaml_event_t ev;
    // A text that would read back as something else ("true", "12", "~", an
    // empty text) must not be plain; the emitter then quotes it.
    bool plain_reads_as_text = std::holds_alternative<std::string>(plain_scalar_value(text));
    std::string handed = astral.hide(text);
    return e.emit(
        yaml_scalar_event_initialize(&ev, nullptr, nullptr, bytes_of(handed), int(handed.size()),
                                     plain_reads_as_text, 1, YAML_PLAIN_SCALAR_STYLE),
        ev);
}

}  // namespace

std::expected<std::string, YamlWriteError> config_to_yaml(const AppConfig& config) {
    std::string out;
    Emitter e(out);
    if (!e.ready()) return std::unexpected(YamlWriteError{"cannot set up the YAML writer"});
    AstralStandIn astral(config);
    auto scalar = [&](std::string_view value) { return emit_text(e, astral, value); };
    yaml_event_t ev;
    auto pair = [&](std::string_view key, std::string_view value) {
        return scalar(key) && scalar(value);
    };
    bool ok = e.emit(yaml_stream_start_event_initialize(&ev, YAML_UTF8_ENCODING), ev) &&
              e.emit(yaml_document_start_event_initialize(&ev, nullptr, nullptr, nullptr, 1), ev) &&
              e.emit(yaml_mapping_start_event_initialize(&ev, nullptr, nullptr, 1,
                                                         YAML_BLOCK_MAPPING_STYLE),
                     ev) &&
              pair(config_key::CIMCO_PATH, config.cimco_path) &&
              pair(config_key::FALLBACK_PROGRAM, config.fallback_program) &&
              pair(config_key::OUTPUT_PATH, config.output_path) &&
              scalar(config_key::SUPPORT_EXTENSIONS) &&
              e.emit(yaml_sequence_start_event_initialize(&ev, nullptr, nullptr, 1,
                                                          YAML_BLOCK_SEQUENCE_STYLE),
                     ev);
    for (const std::string& extension : config.support_extensions) ok = ok && scalar(extension);
    std::string_view autoclose = config.autoclose ? "true" : "false";
    ok = ok && e.emit(yaml_sequence_end_event_initialize(&ev), ev) &&
         scalar(config_key::AUTOCLOSE) &&
         e.emit(yaml_scalar_event_initialize(&ev, nullptr, nullptr, bytes_of(autoclose),
                                             int(autoclose.size()), 1, 0, YAML_PLAIN_SCALAR_STYLE),
                ev) &&
         e.emit(yaml_mapping_end_event_initialize(&ev), ev) &&
         e.emit(yaml_document_end_event_initialize(&ev, 1), ev) &&
         e.emit(yaml_stream_end_event_initialize(&ev), ev);
    if (!ok) return std::unexpected(e.error());
    if (!astral.restore(out)) return std::unexpected(YamlWriteError{"cannot write YAML"});
    return out;
}

}  // namespace varnelo
