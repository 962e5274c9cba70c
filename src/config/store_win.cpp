#include "config/store.hpp"

#include "config/decode.hpp"
#include "config/default_config.hpp"
#include "config/read_config_tree.hpp"
#include "config/write_all.hpp"
#include "config/yaml_writer.hpp"
#include "handoff/start_program.hpp"
#include "log/io_error.hpp"
#include "log/log.hpp"
#include "win/file_attributes.hpp"
#include "win/file_remove.hpp"
#include "win/file_write.hpp"
#include "win/folder_create.hpp"

namespace varnelo {
namespace {

// The default text always decodes, but a file written only in part (a full
// disk) does not; a second pass is enough to tell the two apart.
constexpr int LOAD_PASSES = 2;

const std::string CONFIG_FILE{CONFIG_PATH};

// Writes the default file; an error only when the default text cannot be made.
std::expected<void, ConfigLoadError> write_default_file() {
    LOG_DEBUG("file not exists");
    LOG_WARN("Создание конфигурации по умолчанию.");
    StepOutcome folder = win::create_dir_all(std::string(CONFIG_DIR));
    LOG_DEBUG("create_dir_all -> " + debug_description(folder));

    std::expected<HANDLE, IoError> file = win::create_truncate(CONFIG_FILE);
    if (!file) return {};  // the read below reports the missing file

    std::expected<std::string, ConfigLoadError> text = config_to_yaml(default_config());
    if (!text) {
        win::close_file(*file);
        return std::unexpected(text.error());
    }
    StepOutcome written =
        write_all([&](std::string_view bytes) { return win::write_once(*file, bytes); }, *text);
    LOG_DEBUG("created new config file:" + debug_description(written));
    win::close_file(*file);
    return {};
}

}  // namespace

std::string config_backup_path() { return CONFIG_FILE + ".bak"; }

std::expected<AppConfig, ConfigLoadError> load_config() {
    ConfigLoadError last_decoding_error;
    for (int pass = 0; pass < LOAD_PASSES; ++pass) {
        if (!win::file_attributes(CONFIG_FILE)) {
            if (auto made = write_default_file(); !made) return std::unexpected(made.error());
        }

        std::expected<ConfigValue, ConfigLoadError> tree = read_config_tree();
        if (!tree) return std::unexpected(tree.error());

        std::expected<AppConfig, ConfigLoadError> config = decode_config(*tree);
        if (config) return config;

        LOG_WARN("Ошибка при чтении файла конфигурации");
        LOG_DEBUG(config.error().message);
        // The user's settings are kept beside the new default file, not deleted.
        std::string backup = config_backup_path();
        if (!win::rename_replacing(CONFIG_FILE, backup)) return std::unexpected(config.error());
        LOG_DEBUG("moved the undecodable file to " + backup);
        last_decoding_error = config.error();
    }
    return std::unexpected(last_decoding_error);
}

void reset_config() {
    LOG_DEBUG("Сброс конфигурации.");
    StepOutcome removed = win::delete_file(CONFIG_FILE);
    if (removed) {
        LOG_INFO("Cброс конфигурации.");  // begins with a Latin C, as users have always seen it
        return;
    }
    LOG_WARN("Не удалось сбросить конфигурацию.");
    LOG_DEBUG(error_text(removed.error()));
}

void open_config() {
    LOG_DEBUG("Открытие файла конфигурации.");
    std::expected<StartedProcess, IoError> started = start_program("notepad", CONFIG_FILE);
    if (!started) {
        LOG_WARN("Не удалось открыть файл конфигурации.");
        LOG_DEBUG(error_text(started.error()));
        return;
    }
    LOG_DEBUG(debug_description(*started));
}

}  // namespace varnelo
