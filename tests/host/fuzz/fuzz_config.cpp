// Arbitrary bytes as the configuration file. Every input must end in a record
// or in a load error of one of the forms the tool reports; a record must also
// survive being written out and read back. Anything else aborts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/decode.hpp"
#include "config/yaml_reader.hpp"
#include "config/yaml_writer.hpp"
#include "fuzz_checks.hpp"
#include "support/config_messages.hpp"

namespace {

using namespace varnelo;
using test::fuzz_check;
using test::fuzz_fail;

using test::CONFIG_FILE_NAME;

void check_record(const AppConfig& config, std::string_view input) {
    for (const std::string* text :
         {&config.cimco_path, &config.fallback_program, &config.output_path})
        fuzz_check(test::well_formed_utf8(*text), "record text is not UTF-8", input);
    for (const std::string& e : config.support_extensions)
        fuzz_check(test::well_formed_utf8(e), "extension is not UTF-8", input);

    // A record the writer accepts must read back as itself.
    std::expected<std::string, YamlWriteError> yaml = config_to_yaml(config);
    if (!yaml) return;
    auto tree = parse_config_text(*yaml, CONFIG_FILE_NAME);
    if (!tree) fuzz_fail("written record does not parse: " + tree.error().message, *yaml);
    auto again = decode_config(*tree);
    if (!again) fuzz_fail("written record does not decode: " + again.error().message, *yaml);
    fuzz_check(*again == config, "written record reads back differently", *yaml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    bool valid_utf8 = test::well_formed_utf8(input);

    auto tree = parse_config_text(input, CONFIG_FILE_NAME);
    if (!tree) {
        const std::string& m = tree.error().message;
        // Marks count in the text after a byte-order mark.
        std::string_view text = input.starts_with("\xEF\xBB\xBF") ? input.substr(3) : input;
        switch (test::reader_message_kind(m, text)) {
            case test::ReaderMessage::NotUtf8:
                fuzz_check(!valid_utf8, "well-formed UTF-8 rejected", input);
                break;
            case test::ReaderMessage::Syntax:
            case test::ReaderMessage::DocumentCount:
                fuzz_check(valid_utf8, "ill-formed UTF-8 not rejected as such: " + m, input);
                break;
            case test::ReaderMessage::Other:
                fuzz_fail("unexpected reader error: " + m, input);
        }
        return 0;
    }
    fuzz_check(valid_utf8, "ill-formed UTF-8 accepted", input);
    fuzz_check(tree->as_mapping() != nullptr, "the root is not a mapping", input);

    auto config = decode_config(*tree);
    if (!config) {
        const std::string& m = config.error().message;
        fuzz_check(test::is_decoding_message(m), "unexpected decoding error: " + m, input);
        return 0;
    }
    check_record(*config, input);
    return 0;
}
