#pragma once
// The machine's real configuration folder, moved out of the tests' way for
// the run and put back afterwards: a rename on the same volume, so what comes
// back is the very folder, byte for byte, attributes and times included.

#include <string>

#include "config/app_config.hpp"
#include "win/wide.hpp"

namespace varnelo::package {

/// The folder the tests write (the tool's own, in the vendor's folder), and
/// where it waits while they run.
inline const std::wstring CONFIG_DIR = win::to_wide(CONFIG_FOLDER);
inline const std::wstring VENDOR_DIR = win::to_wide(VENDOR_FOLDER);
inline const std::wstring SAVE_DIR = L"C:\\ProgramData\\varnelo-tests-saved";
inline const std::wstring SAVED_CONFIG_DIR = SAVE_DIR + L"\\Varnelo";

class ConfigAside {
public:
    /// Moves CONFIG_DIR to SAVED_CONFIG_DIR when it exists. Puts back first
    /// what an earlier run that was stopped left saved. False, with the
    /// reason in `why`, when the folder stays where it is.
    bool take(std::string& why);

    /// Removes what the tests left in CONFIG_DIR and moves the saved folder
    /// back. False, with the reason in `why`, when it could not.
    bool put_back(std::string& why);

    /// One line on what take() did, for the summary.
    std::string what_was_done() const;

private:
    bool moved_ = false;
    bool vendor_existed_ = false;
    std::string note_;
};

}  // namespace varnelo::package
