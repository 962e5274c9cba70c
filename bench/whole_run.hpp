#pragma once
// What a whole run of varnelo.exe needs: a configuration that points it at a
// benchmark folder and the stand-in editor, put in place of the machine's own.

#include <optional>
#include <string>

namespace varnelo::bench {

/// The configuration file: the folder, the stand-in as CIMCO Edit, no prompt.
std::string config_text(const std::wstring& editor, const std::wstring& folder);

/// Keeps whatever configuration file the machine had and puts it back.
class ConfigGuard {
public:
    ConfigGuard();
    ~ConfigGuard();

    /// Writes `text` as the configuration file.
    bool use(const std::string& text);

private:
    std::optional<std::string> saved_;
};

}  // namespace varnelo::bench
