#include "config_aside.hpp"

#include <windows.h>

#include "support/file_basics.hpp"
#include "win/os_error.hpp"
#include "win/wide.hpp"

namespace varnelo::package {
namespace {

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string last_error() {
    DWORD code = GetLastError();
    return win::system_message(code) + " (os error " + std::to_string(code) + ")";
}

std::string shown(const std::wstring& path) { return win::from_wide(path); }

// What to do about a folder that could not be moved aside, by the reason:
// the advice must fit the error shown with it.
std::string advice_on_move(DWORD code) {
    DWORD save = GetFileAttributesW(SAVE_DIR.c_str());
    if (save != INVALID_FILE_ATTRIBUTES && !(save & FILE_ATTRIBUTE_DIRECTORY))
        return shown(SAVE_DIR) + " is a file, not a folder: move or delete it and start again";
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED ||
        code == ERROR_LOCK_VIOLATION)
        return "close the programs that use a file in it (an editor with config.yml open, "
               "varnelo.exe) and start again";
    if (exists(SAVED_CONFIG_DIR))
        return shown(SAVED_CONFIG_DIR) + " is in the way: move or delete it and start again";
    return "start again once the cause is mended";
}

// A program a test started may still hold a file for a moment after the
// test program itself has ended; so each step is tried for a few seconds.
template <class Step>
bool within_seconds(Step step) {
    for (int i = 0; i < 50; ++i) {
        if (step()) return true;
        Sleep(200);
    }
    return false;
}

}  // namespace

bool ConfigAside::take(std::string& why) {
    if (exists(SAVED_CONFIG_DIR)) {
        if (exists(CONFIG_DIR)) {
            why =
                "an earlier test run was stopped before it put the configuration back: it is in " +
                shown(SAVED_CONFIG_DIR) + ", and " + shown(CONFIG_DIR) +
                " exists as well; keep the one you want in " + shown(CONFIG_DIR) + ", delete " +
                shown(SAVE_DIR) + " and start again";
            return false;
        }
        CreateDirectoryW(VENDOR_DIR.c_str(), nullptr);
        if (!MoveFileExW(SAVED_CONFIG_DIR.c_str(), CONFIG_DIR.c_str(), 0)) {
            why = "cannot put back " + shown(SAVED_CONFIG_DIR) +
                  ", left there by an earlier run that was stopped: " + last_error();
            return false;
        }
        RemoveDirectoryW(SAVE_DIR.c_str());
        note_ = "put back " + shown(CONFIG_DIR) + " from an earlier run that was stopped; ";
    }
    vendor_existed_ = exists(VENDOR_DIR);
    if (!exists(CONFIG_DIR)) {
        note_ += shown(CONFIG_DIR) + " does not exist: nothing to move aside";
        return true;
    }
    CreateDirectoryW(SAVE_DIR.c_str(), nullptr);
    if (!MoveFileExW(CONFIG_DIR.c_str(), SAVED_CONFIG_DIR.c_str(), 0)) {
        DWORD code = GetLastError();
        why = "cannot move " + shown(CONFIG_DIR) + " aside to " + shown(SAVED_CONFIG_DIR) + ": " +
              win::system_message(code) + " (os error " + std::to_string(code) + "); " +
              advice_on_move(code);
        RemoveDirectoryW(SAVE_DIR.c_str());
        return false;
    }
    moved_ = true;
    note_ += shown(CONFIG_DIR) + " moved aside to " + shown(SAVED_CONFIG_DIR) + " for the run";
    return true;
}

bool ConfigAside::put_back(std::string& why) {
    if (!within_seconds([] { return test::remove_tree(CONFIG_DIR); })) {
        why = "cannot remove what the tests left in " + shown(CONFIG_DIR);
        if (moved_) why += "; the saved configuration is still in " + shown(SAVED_CONFIG_DIR);
        return false;
    }
    if (moved_) {
        // The tests remove the vendor's folder too once it is empty.
        CreateDirectoryW(VENDOR_DIR.c_str(), nullptr);
        if (!within_seconds(
                [] { return MoveFileExW(SAVED_CONFIG_DIR.c_str(), CONFIG_DIR.c_str(), 0) != 0; })) {
            why = "cannot move " + shown(SAVED_CONFIG_DIR) + " back to " + shown(CONFIG_DIR) +
                  ": " + last_error();
            return false;
        }
        moved_ = false;
        // Empty now; a system that still holds it for a moment lets go soon.
        within_seconds([] { return RemoveDirectoryW(SAVE_DIR.c_str()) != 0; });
    } else if (!vendor_existed_) {
        RemoveDirectoryW(VENDOR_DIR.c_str());  // only when the tests left it empty
    }
    return true;
}

std::string ConfigAside::what_was_done() const { return note_; }

}  // namespace varnelo::package
