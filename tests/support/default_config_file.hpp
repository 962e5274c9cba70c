#pragma once
// The defaults as a user reads them in the README: the file the tool writes
// when there is none, and the record it holds; the one copy that the tests of
// writing, reading and decoding the file, and the whole runs, compare with.
// Also records made from one of them by a change, and their failure output.

#include <expected>
#include <ostream>
#include <string>
#include <string_view>

#include "config/app_config.hpp"

namespace varnelo {

// Failure output shows the record field by field.
inline void PrintTo(const AppConfig& c, std::ostream* os) {
    *os << "{cimco_path: \"" << c.cimco_path << "\", fallback_program: \"" << c.fallback_program
        << "\", output_path: \"" << c.output_path << "\", support_extensions: [";
    for (const std::string& e : c.support_extensions) *os << '"' << e << "\", ";
    *os << "], autoclose: " << (c.autoclose ? "true" : "false") << '}';
}

inline void PrintTo(const std::expected<AppConfig, ConfigLoadError>& loaded, std::ostream* os) {
    if (loaded)
        PrintTo(*loaded, os);
    else
        *os << "error: " << loaded.error().message;
}

}  // namespace varnelo

namespace varnelo::test {

/// The default file with its output_path line as given: the line's form
/// (plain, quoted) depends on the login name in it.
inline std::string default_file_text_with(std::string_view output_path_line) {
    return "cimco_path: C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe\n"
           "fallback_program: notepad\n" +
           std::string(output_path_line) +
           "\n"
           "support_extensions:\n"
           "- nc\n"
           "- eia\n"
           "- mpf\n"
           "- spf\n"
           "- tap\n"
           "- pbg\n"
           "- h\n"
           "autoclose: false\n";
}

/// The default file for a login name that the output path takes plain.
inline std::string default_file_text(std::string_view login) {
    return default_file_text_with("output_path: Z:\\Creo Settings TQR\\" + std::string(login) +
                                  "_6_0\\NC_OUT");
}

/// The default record for a login name.
inline AppConfig default_record(std::string_view login) {
    return {"C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe",
            "notepad",
            "Z:\\Creo Settings TQR\\" + std::string(login) + "_6_0\\NC_OUT",
            {"nc", "eia", "mpf", "spf", "tap", "pbg", "h"},
            false};
}

/// Records that differ from `base` by a change: `record([](AppConfig& c) {
/// c.autoclose = true; })` is the base with autoclose on.
struct RecordsFrom {
    AppConfig base;

    template <class Change>
    AppConfig operator()(Change change) const {
        AppConfig c = base;
        change(c);
        return c;
    }
};

}  // namespace varnelo::test
