#include "config/store.hpp"

#include <optional>

#include "base/write_all.hpp"
#include "config/decode.hpp"
#include "config/read_config_tree.hpp"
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

// Writes the default file. Fails only when the default text cannot be made;
// a file that cannot be created or written is for the read below to report.
std::expected<void, ConfigLoadError> write_default_file(ConfigFiles& files,
                                                        const std::string& text) {
    LOG_DEBUG("file not exists");
    LOG_WARN("Создание конфигурации по умолчанию.");
    StepOutcome folder = files.create_folder_and_parents(std::string(CONFIG_DIR));
    LOG_DEBUG("create_dir_all -> " + debug_description(folder));

    std::expected<std::unique_ptr<WrittenFile>, IoError> file = files.create_new(CONFIG_FILE);
    if (!file) return {};  // the read below reports the missing file
    StepOutcome written =
        write_all([&](std::string_view bytes) { return (*file)->write_once(bytes); }, text);
    LOG_DEBUG("created new config file:" + debug_description(written));
    return {};
}

// Nothing but spaces, tabs and line ends (after a byte-order mark): there is
// nothing in it to keep.
bool holds_nothing(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The start of the default text: what a write of the defaults leaves when it
// is cut short, by this run's full disk or by an earlier run that was killed.
bool is_default_prefix(std::string_view bytes, const std::string& default_text) {
    return default_text.starts_with(bytes);
}

// What a power cut leaves of a file being written: NUL bytes where the data
// never reached the disk, perhaps with line ends that did.
bool is_zero_filled(std::string_view bytes) {
    return bytes.find('\0') != std::string_view::npos &&
           bytes.find_first_not_of(std::string_view(" \t\r\n\0", 5)) == std::string_view::npos;
}

enum class SetAside { Done, Gone, Failed };

// Clears the way for the defaults after `found` did not load. The user's file
// is kept as the backup; a file with nothing in it, or one the tool wrote
// itself and left cut short, is deleted and never replaces the backup. Only
// the file that was read is ever touched (a link as the link).
SetAside set_aside(FoundConfigFile& found, bool ours) {
    // config.yml.yaml or .yml is read only while config.yml is no file; that
    // config.yml cannot be deleted, so nothing is done.
    if (found.path != CONFIG_FILE) return SetAside::Failed;
    const bool keep = !ours && !holds_nothing(found.bytes);
    StepOutcome outcome =
        keep ? found.file->rename_to(BACKUP_FILE) : found.file->mark_for_deletion();
    if (outcome) {
        if (keep) LOG_DEBUG("moved the undecodable file to " + BACKUP_FILE);
        return SetAside::Done;
    }
    // Moved or replaced by someone else meanwhile: what stands there now is
    // for the next pass to read.
    if (!found.file->is_at(CONFIG_FILE)) return SetAside::Gone;
    // The user's file stays, and the load ends with its error; this says why.
    if (keep)
        LOG_DEBUG("could not move the undecodable file to " + BACKUP_FILE + ": " +
                  debug_description(outcome.error()));
    return SetAside::Failed;
}

}  // namespace

std::expected<AppConfig, ConfigLoadError> load_config(ConfigFiles& files,
                                                      const DefaultRecord& defaults) {
    // The text a fresh file is written with, made once for the whole load.
    std::optional<std::string> default_text;
    auto text_of_defaults = [&]() -> std::expected<std::string, ConfigLoadError> {
        if (!default_text) {
            std::expected<std::string, ConfigLoadError> made = config_to_yaml(defaults());
            if (!made) return made;
            default_text = std::move(*made);
        }
        return *default_text;
    };

    std::optional<ConfigLoadError> last_error;
    for (int pass = 0; pass < LOAD_PASSES; ++pass) {
        const bool seen = files.path_exists(CONFIG_FILE);
        if (!seen) {
            // Nothing is written into a folder that someone else can change.
            std::optional<ConfigLoadError> refused = untrusted_folders(files, false);
            if (refused) return std::unexpected(*refused);
            std::expected<std::string, ConfigLoadError> text = text_of_defaults();
            if (!text) return std::unexpected(text.error());
            write_default_file(files, *text);
        }

        std::expected<FoundConfigFile, ConfigReadFailure> found = read_config_file(files);
        if (!found) {
            // Deleted by someone else since it was seen: go on as a later run would.
            if (seen && found.error().no_file && pass + 1 < LOAD_PASSES) continue;
            return std::unexpected(found.error().error);
        }
        auto ours = [&] {
            std::expected<std::string, ConfigLoadError> text = text_of_defaults();
            return text && is_default_prefix(found->bytes, *text);
        };

        std::expected<ConfigValue, ConfigLoadError> tree =
            parse_config_text(found->bytes, found->name_in_messages);
        if (!tree) {
            // A user's file that does not parse stays as it is, for the user
            // to mend; the tool's own, cut short, holds nothing to mend.
            if (!is_zero_filled(found->bytes) && !ours()) return std::unexpected(tree.error());
            LOG_WARN("Ошибка при чтении файла конфигурации");
            LOG_DEBUG(tree.error().message);
            last_error = tree.error();
            if (set_aside(*found, true) == SetAside::Failed) return std::unexpected(*last_error);
            continue;
        }

        std::expected<AppConfig, ConfigLoadError> config = decode_config(*tree);
        if (config) return config;

        LOG_WARN("Ошибка при чтении файла конфигурации");
        LOG_DEBUG(config.error().message);
        last_error = config.error();
        if (set_aside(*found, ours()) == SetAside::Failed) return std::unexpected(*last_error);
    }
    return std::unexpected(*last_error);
}

void reset_config(ConfigFiles& files) {
    LOG_DEBUG("Сброс конфигурации.");
    StepOutcome removed = files.delete_file(CONFIG_FILE);
    if (removed) {
        LOG_INFO(
            "Cброс конфигурации.");  // the text is fixed as it stands, its Latin first C included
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
