#include "config/store.hpp"

#include <optional>

#include "config/decode.hpp"
#include "config/read_config_tree.hpp"
#include "config/write_all.hpp"
#include "config/yaml_reader.hpp"
#include "config/yaml_writer.hpp"
#include "log/debug_description.hpp"
#include "log/log.hpp"

namespace varnelo {
namespace {

// The default text always decodes, but a file written only in part (a full
// disk) does not; a second pass is enough to tell the two apart.
constexpr int LOAD_PASSES = 2;

const std::string CONFIG_FILE{CONFIG_PATH};
// Where an undecodable file is kept: beside it.
const std::string BACKUP_FILE = CONFIG_FILE + ".bak";

// Writes the default file. Gives the text written when the file could be
// created (in full or not), nothing when it could not; an error only when the
// default text cannot be made.
std::expected<std::optional<std::string>, ConfigLoadError> write_default_file(
    ConfigFiles& files, const DefaultRecord& defaults) {
    LOG_DEBUG("file not exists");
    LOG_WARN("Создание конфигурации по умолчанию.");
    StepOutcome folder = files.create_dir_all(std::string(CONFIG_DIR));
    LOG_DEBUG("create_dir_all -> " + debug_description(folder));

    std::expected<std::unique_ptr<WrittenFile>, IoError> file = files.create_truncate(CONFIG_FILE);
    if (!file) return std::nullopt;  // the read below reports the missing file

    std::expected<std::string, ConfigLoadError> text = config_to_yaml(defaults());
    if (!text) return std::unexpected(text.error());
    StepOutcome written =
        write_all([&](std::string_view bytes) { return (*file)->write_once(bytes); }, *text);
    LOG_DEBUG("created new config file:" + debug_description(written));
    return std::move(*text);
}

// Nothing but spaces, tabs and line ends (after a byte-order mark): there is
// nothing in it to keep.
bool holds_nothing(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

enum class SetAside { Done, Gone, Failed };

// Clears the way for the defaults after `found` did not decode. The user's
// file is kept as the backup; a file with nothing in it, or one this pass
// wrote itself (cut short, say, by a full disk), is deleted and never
// replaces the backup. Only the file that was read is ever touched.
SetAside set_aside(FoundConfigFile& found, const std::optional<std::string>& written) {
    // config.yml.yaml or .yml is read only while config.yml is no file; that
    // config.yml cannot be deleted, so nothing is done.
    if (found.path != CONFIG_FILE) return SetAside::Failed;
    bool ours = written && written->starts_with(found.bytes);
    StepOutcome outcome;
    if (ours || holds_nothing(found.bytes)) {
        outcome = found.file->remove();
    } else {
        outcome = found.file->move_to(BACKUP_FILE);
        if (outcome) LOG_DEBUG("moved the undecodable file to " + BACKUP_FILE);
    }
    if (outcome) return SetAside::Done;
    // Moved or replaced by someone else meanwhile: what stands there now is
    // for the next pass to read.
    return found.file->still_at(CONFIG_FILE) ? SetAside::Failed : SetAside::Gone;
}

}  // namespace

std::expected<AppConfig, ConfigLoadError> load_config(ConfigFiles& files,
                                                      const DefaultRecord& defaults) {
    std::optional<ConfigLoadError> last_error;
    for (int pass = 0; pass < LOAD_PASSES; ++pass) {
        std::optional<std::string> written;
        const bool seen = files.exists(CONFIG_FILE);
        if (!seen) {
            auto made = write_default_file(files, defaults);
            if (!made) return std::unexpected(made.error());
            written = std::move(*made);
        }

        std::expected<FoundConfigFile, ConfigReadFailure> found = read_config_file(files);
        if (!found) {
            // Deleted by someone else since it was seen: go on as a later run would.
            if (seen && found.error().no_file && pass + 1 < LOAD_PASSES) continue;
            return std::unexpected(found.error().error);
        }
        std::expected<ConfigValue, ConfigLoadError> tree =
            parse_config_text(found->bytes, found->name_in_messages);
        if (!tree) return std::unexpected(tree.error());

        std::expected<AppConfig, ConfigLoadError> config = decode_config(*tree);
        if (config) return config;

        LOG_WARN("Ошибка при чтении файла конфигурации");
        LOG_DEBUG(config.error().message);
        last_error = config.error();
        if (set_aside(*found, written) == SetAside::Failed) return std::unexpected(*last_error);
    }
    return std::unexpected(*last_error);
}

void reset_config(ConfigFiles& files) {
    LOG_DEBUG("Сброс конфигурации.");
    StepOutcome removed = files.delete_file(CONFIG_FILE);
    if (removed) {
        LOG_INFO("Cброс конфигурации.");  // begins with a Latin C, as users have always seen it
        return;
    }
    LOG_WARN("Не удалось сбросить конфигурацию.");
    LOG_DEBUG(error_text(removed.error()));
}

void open_config(const ProgramStarter& start) {
    LOG_DEBUG("Открытие файла конфигурации.");
    std::expected<StartedProcess, IoError> started = start("notepad", CONFIG_FILE);
    if (!started) {
        LOG_WARN("Не удалось открыть файл конфигурации.");
        LOG_DEBUG(error_text(started.error()));
        return;
    }
    LOG_DEBUG(debug_description(*started));
}

}  // namespace varnelo
