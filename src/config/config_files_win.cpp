#include "config/config_files_win.hpp"

#include <mutex>

#include "config/config_write_guard.hpp"
#include "win/current_folder.hpp"
#include "win/file_attributes.hpp"
#include "win/file_delete.hpp"
#include "win/file_write.hpp"
#include "win/folder_create.hpp"
#include "win/opened_file.hpp"

namespace varnelo {
namespace {

class WindowsWrittenFile final : public WrittenFile {
public:
    WindowsWrittenFile(win::FileForWriting file, std::unique_lock<std::mutex> guard)
        : guard_(std::move(guard)), file_(std::move(file)) {}
    std::expected<std::size_t, IoError> write_once(std::string_view bytes) override {
        return file_.write_once(bytes);
    }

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
        std::expected<win::FileForWriting, IoError> file =
            win::FileForWriting::create_new(path);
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
    std::string current_folder() override { return win::current_folder(); }
};

}  // namespace

ConfigFiles& windows_config_files() {
    static WindowsConfigFiles files;
    return files;
}

}  // namespace varnelo
