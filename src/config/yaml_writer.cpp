#include "config/yaml_writer.hpp"

#include <yaml.h>

#include <climits>
#include <string_view>
#include <variant>

#include "config/yaml_reader.hpp"

namespace varnelo {
namespace {

const yaml_char_t* bytes_of(std::string_view s) { return reinterpret_cast<const yaml_char_t*>(s.data()); }

int on_output(void* data, unsigned char* buffer, size_t size) {
    static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(buffer), size);
    return 1;
}

class Emitter {
public:
    explicit Emitter(std::string& out) {
        ready_ = yaml_emitter_initialize(&emitter_) != 0;
        if (!ready_) return;
        yaml_emitter_set_output(&emitter_, on_output, &out);
        yaml_emitter_set_unicode(&emitter_, 1);  // Cyrillic names stay letters, not escapes
        yaml_emitter_set_width(&emitter_, -1);   // never wrap long paths
        yaml_emitter_set_break(&emitter_, YAML_LN_BREAK);
    }
    ~Emitter() {
        if (ready_) yaml_emitter_delete(&emitter_);
    }
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    bool ready() const { return ready_; }

    // Hands an initialised event to the emitter, which takes it over.
    bool emit(int initialised, yaml_event_t& event) {
        if (!initialised) {
            failed_event_ = true;
            return false;
        }
        return yaml_emitter_emit(&emitter_, &event) != 0;
    }

    ConfigLoadError error() const {
        if (failed_event_) return ConfigLoadError{"text is not valid UTF-8"};
        return ConfigLoadError{emitter_.problem ? emitter_.problem : "cannot write YAML"};
    }

private:
    yaml_emitter_t emitter_{};
    bool ready_ = false;
    bool failed_event_ = false;
};

bool emit_text(Emitter& e, std::string_view text) {
    yaml_event_t ev;
    // A text that would read back as something else ("true", "12", "~", an
    // empty text) must not be plain; the emitter then quotes it.
    bool plain_reads_as_text = std::holds_alternative<std::string>(plain_scalar_value(text));
    return e.emit(yaml_scalar_event_initialize(&ev, nullptr, nullptr, bytes_of(text), int(text.size()),
                                               plain_reads_as_text, 1, YAML_PLAIN_SCALAR_STYLE),
                  ev);
}

}  // namespace

std::expected<std::string, ConfigLoadError> config_to_yaml(const AppConfig& config) {
    std::string out;
    Emitter e(out);
    if (!e.ready()) return std::unexpected(ConfigLoadError{"cannot set up the YAML writer"});
    yaml_event_t ev;
    auto pair = [&](std::string_view key, std::string_view value) {
        return emit_text(e, key) && emit_text(e, value);
    };
    bool ok = e.emit(yaml_stream_start_event_initialize(&ev, YAML_UTF8_ENCODING), ev) &&
              e.emit(yaml_document_start_event_initialize(&ev, nullptr, nullptr, nullptr, 1), ev) &&
              e.emit(yaml_mapping_start_event_initialize(&ev, nullptr, nullptr, 1, YAML_BLOCK_MAPPING_STYLE),
                     ev) &&
              pair("cimco_path", config.cimco_path) && pair("fallback_program", config.fallback_program) &&
              pair("output_path", config.output_path) && emit_text(e, "support_extensions") &&
              e.emit(yaml_sequence_start_event_initialize(&ev, nullptr, nullptr, 1, YAML_BLOCK_SEQUENCE_STYLE),
                     ev);
    for (const std::string& extension : config.support_extensions) ok = ok && emit_text(e, extension);
    std::string_view autoclose = config.autoclose ? "true" : "false";
    ok = ok && e.emit(yaml_sequence_end_event_initialize(&ev), ev) && emit_text(e, "autoclose") &&
         e.emit(yaml_scalar_event_initialize(&ev, nullptr, nullptr, bytes_of(autoclose), int(autoclose.size()), 1,
                                             0, YAML_PLAIN_SCALAR_STYLE),
                ev) &&
         e.emit(yaml_mapping_end_event_initialize(&ev), ev) &&
         e.emit(yaml_document_end_event_initialize(&ev, 1), ev) && e.emit(yaml_stream_end_event_initialize(&ev), ev);
    if (!ok) return std::unexpected(e.error());
    return out;
}

}  // namespace varnelo
