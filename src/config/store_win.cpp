#include "config/store_win.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "config/config_write_guard.hpp"
#include "config/default_config_win.hpp"
#include "config/read_config_file.hpp"
#include "config/store.hpp"
#include "log/debug_description.hpp"
#include "log/log.hpp"
#include "process/start_program_win.hpp"
#include "win/current_folder.hpp"
#include "win/file_attributes.hpp"
#include "win/file_delete.hpp"
#include "win/file_write.hpp"
#include "win/folder_create.hpp"
#include "win/named_lock.hpp"
#include "win/opened_file.hpp"
#include "win/random_bits.hpp"
#include "win/security_info.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

class WindowsWrittenFile final : public WrittenFile {
public:
    WindowsWrittenFile(win::FileForWriting file, std::unique_lock<std::mutex> guard)
        : guard_(std::move(guard)), file_(std::move(file)) {}
    std::expected<std::size_t, IoError> write_once(std::string_view bytes) override {
        return file_.write_once(bytes);
    }
    StepOutcome flush() override { return file_.flush(); }
    StepOutcome rename_without_replacing(const std::string& target) override {
        return file_.rename_without_replacing(target);
    }
    StepOutcome mark_for_deletion() override { return file_.mark_for_deletion(); }

private:
    std::unique_lock<std::mutex> guard_;  // let go only after the file is closed
    win::FileForWriting file_;
};

class WindowsFileForReading final : public FileForReading {
public:
    explicit WindowsFileForReading(win::OpenedFile file) : file_(std::move(file)) {}
    std::expected<std::string, IoError> read(std::size_t most) override { return file_.read(most); }
    StepOutcome rename_to(const std::string& target) override { return file_.rename_to(target); }
    StepOutcome mark_for_deletion() override { return file_.mark_for_deletion(); }
    bool is_at(const std::string& path) override { return file_.is_at(path); }
    std::expected<std::vector<ObjectSecurity>, IoError> security() override {
        return file_.security();
    }

private:
    win::OpenedFile file_;
};

class WindowsConfigFiles final : public ConfigFiles {
public:
    bool path_exists(const std::string& path) override { return win::path_exists(path); }
    bool is_file(const std::string& path) override { return win::is_file(path); }
    StepOutcome create_folder_and_parents(const std::string& path) override {
        return win::create_folder_and_parents(path);
    }
    std::expected<std::unique_ptr<WrittenFile>, IoError> create_new(
        const std::string& path) override {
        std::unique_lock guard(config_write_guard());  // before the file exists
        std::expected<win::FileForWriting, IoError> file = win::FileForWriting::create_new(path);
        if (!file) return std::unexpected(file.error());
        return std::make_unique<WindowsWrittenFile>(std::move(*file), std::move(guard));
    }
    std::expected<std::unique_ptr<FileForReading>, IoError> open_for_reading(
        const std::string& path) override {
        std::expected<win::OpenedFile, IoError> file = win::OpenedFile::open_for_reading(path);
        if (!file) return std::unexpected(file.error());
        return std::make_unique<WindowsFileForReading>(std::move(*file));
    }
    StepOutcome delete_file(const std::string& path) override { return win::delete_file(path); }
    std::string unique_tag() override {
        constexpr char DIGITS[] = "0123456789abcdef";
        std::uint64_t bits = win::random_bits();
        std::string tag;
        for (int shift = 60; shift >= 0; shift -= 4) tag += DIGITS[(bits >> shift) & 0xf];
        return tag;
    }
    std::string current_folder() override { return win::current_folder().value_or(""); }
    std::expected<std::vector<ObjectSecurity>, IoError> folder_security(
        const std::string& path) override {
        return win::folder_security(path);
    }
    std::string running_user() override {
        // The token's user does not change while the process runs.
        static const std::string user = win::process_user_sid().value_or("");
        return user;
    }
    std::string account_name(const std::string& sid) override {
        return win::account_name(sid).value_or(sid);  // unnamed: the SID itself
    }
};

// Two runs started together (two post-processor calls, a double double-click)
// load one after the other: otherwise the second could back up the first's
// fresh defaults over the user's file. A reset waits its turn too, so that it
// cannot delete the defaults another run has just put in place before that
// run reads them. A load takes milliseconds, and any program may hold a
// mutex of this name; so both names together are waited for this long at
// most, after which the run goes on unguarded.
constexpr std::chrono::milliseconds LOCK_WAIT{2000};

// Machine-wide, like the file; a session that may not make global names
// still keeps its own runs apart.
constexpr const char* GLOBAL_LOCK = "Global\\brenwick-varnelo-config";
constexpr const char* LOCAL_LOCK = "Local\\brenwick-varnelo-config";

// What is left of the shared wait, in whole milliseconds.
std::uint32_t ms_left(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::uint32_t(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void tell_not_held(const char* name, const IoError& failure, const char* unguarded) {
    LOG_DEBUG(std::string("config lock ") + name + " not held: " + error_text(failure) +
              (unguarded ? std::string("; ") + unguarded + " unguarded" : ""));
}

// The lock of the configuration file, held while the object lives: the
// global name, else the session's, else none. `doing` names the step for
// the record of a run that goes on unguarded ("loading", "resetting").
class ConfigLock {
public:
    explicit ConfigLock(const char* doing) {
        const auto deadline = std::chrono::steady_clock::now() + LOCK_WAIT;
        global_ = win::NamedLock::acquire(win::to_wide(GLOBAL_LOCK), ms_left(deadline));
        if (*global_) return;
        tell_not_held(GLOBAL_LOCK, global_->error(), nullptr);
        local_ = win::NamedLock::acquire(win::to_wide(LOCAL_LOCK), ms_left(deadline));
        if (!*local_) tell_not_held(LOCAL_LOCK, local_->error(), doing);
    }

private:
    std::optional<std::expected<win::NamedLock, IoError>> global_, local_;
};

}  // namespace

ConfigFiles& windows_config_files() {
    static WindowsConfigFiles files;
    return files;
}

std::expected<AppConfig, ConfigLoadError> load_config() {
    ConfigLock lock("loading");
    return load_config(windows_config_files(), [] { return default_config(); });
}

void reset_config() {
    ConfigLock lock("resetting");
    reset_config(windows_config_files());
}

void open_config() { open_config(start_program); }

}  // namespace varnelo
