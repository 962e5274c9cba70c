#include "config/store.hpp"

#include <memory>
#include <optional>
#include <variant>

#include "base/write_all.hpp"
#include "config/decode.hpp"
#include "config/read_config_file.hpp"
#include "config/yaml_writer.hpp"
#include "log/debug_description.hpp"
#include "log/log.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

// A pass that sets an undecodable file aside is followed by one that writes
// and loads the defaults; nothing more is needed.
constexpr int LOAD_PASSES = 2;

const std::string CONFIG_FILE{CONFIG_PATH};
// Where an undecodable file is kept: beside it.
const std::string BACKUP_FILE = CONFIG_FILE + ".bak";
// The defaults are written under this name first and given the file's own
// name only once they are whole and on the disk: a run killed while writing,
// or a full disk, never leaves a cut-short config.yml.
const std::string NEW_FILE = CONFIG_FILE + ".new";

// The new file the defaults go into: the usual name, or one of this run's own
// when something that cannot be removed stands there (any user may add a
// folder or a file to these folders). A planted name can only make a create
// fail, never lead the write elsewhere: the file is only ever created new,
// never through a link. A name that no one can foresee cannot be taken
// beforehand.
std::expected<std::unique_ptr<WrittenFile>, IoError> create_new_file(ConfigFiles& files) {
    // What a run killed while writing left behind. Only this name is ever
    // deleted by its path, as the entry itself.
    StepOutcome cleared = files.delete_file(NEW_FILE);
    if (!cleared && cleared.error().kind != ErrorKind::NotFound) {
        LOG_DEBUG("could not delete the leftover " + NEW_FILE + ": " +
                  debug_description(cleared.error()));
    } else {
        std::expected<std::unique_ptr<WrittenFile>, IoError> file = files.create_new(NEW_FILE);
        // Any other failure (no right to create files here) meets the other name too.
        if (file || file.error().kind != ErrorKind::AlreadyExists) return file;
        LOG_DEBUG("could not create " + NEW_FILE + ": " + debug_description(file.error()));
    }
    const std::string own = NEW_FILE + "." + files.unique_tag();
    LOG_DEBUG("writing the defaults as " + own + " instead");
    return files.create_new(own);
}

// Makes the folders and writes the default file into them. Gives the refusal
// of a folder someone else can change; a file that cannot be created or
// written is for the read after it to report, as the missing file.
std::optional<ConfigLoadError> write_default_file(ConfigFiles& files, const std::string& text) {
    LOG_DEBUG("file not exists");
    LOG_WARN("Создание конфигурации по умолчанию.");
    StepOutcome folder = files.create_folder_and_parents(std::string(CONFIG_DIR));
    LOG_DEBUG("create_dir_all -> " + debug_description(folder));

    // Nothing to write into (not made, or gone since): the read reports the
    // missing file.
    if (!files.path_exists(std::string(CONFIG_FOLDER))) return std::nullopt;
    // Checked again as they now stand, before anything goes into them: a
    // junction put in place while they were made is refused, and once they
    // pass no one else may delete their entries or change who may.
    if (std::optional<ConfigLoadError> refused = untrusted_folders(files, true)) return refused;

    std::expected<std::unique_ptr<WrittenFile>, IoError> file = create_new_file(files);
    if (!file) return std::nullopt;
    StepOutcome written =
        write_all([&](std::string_view bytes) { return (*file)->write_once(bytes); }, text);
    if (written) written = (*file)->flush();
    // A file that has come to stand at config.yml meanwhile (another run's,
    // the user's own save) is kept: it is the one the read below loads.
    if (written) written = (*file)->rename_without_replacing(CONFIG_FILE);
    LOG_DEBUG("created new config file:" + debug_description(written));
    // Through its handle: only the file this run created goes.
    if (!written) (void)(*file)->mark_for_deletion();
    return std::nullopt;
}

// Nothing but spaces, tabs, line ends and NUL bytes (after a byte-order
// mark): there is nothing in it to keep.
bool holds_nothing(std::string_view bytes) {
    using namespace std::string_view_literals;
    return text::without_bom(bytes).find_first_not_of(" \t\r\n\0"sv) == std::string_view::npos;
}

enum class SetAside { Done, Gone, Failed };

// Clears the way for the defaults after `found` did not load. The tool never
// leaves a file of its own cut short, so whatever holds something is the
// user's and is kept as the backup; a file that holds nothing is deleted and
// leaves the backup alone. Only the file that was read is ever touched (a
// link as the link).
SetAside set_aside(FoundConfigFile& found) {
    // config.yml.yaml or .yml is read only while config.yml is no file; that
    // config.yml cannot be deleted, so nothing is done.
    if (found.path != CONFIG_FILE) return SetAside::Failed;
    const bool keep = !holds_nothing(found.bytes);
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
    std::optional<ConfigLoadError> last_error;
    for (int pass = 0; pass < LOAD_PASSES; ++pass) {
        const bool seen = files.path_exists(CONFIG_FILE);
        if (!seen) {
            // Nothing is written into a folder that someone else can change,
            // nor is a missing folder made below one.
            std::optional<ConfigLoadError> refused = untrusted_folders(files, false);
            if (refused) return std::unexpected(*refused);
            std::expected<std::string, YamlWriteError> text = config_to_yaml(defaults());
            if (!text) return std::unexpected(ConfigLoadError{text.error().message});
            refused = write_default_file(files, *text);
            if (refused) return std::unexpected(*refused);
        }

        std::expected<FoundConfigFile, ConfigReadFailure> found = read_config_file(files);
        if (!found) {
            // Deleted by someone else since it was seen: go on as a later run would.
            const bool gone = std::holds_alternative<NoConfigFile>(found.error());
            if (seen && gone && pass + 1 < LOAD_PASSES) continue;
            return std::unexpected(read_failure_message(found.error()));
        }

        const std::expected<ConfigValue, ConfigLoadError>& tree = found->tree;
        // A file that does not parse stays as it is, for the user to mend;
        // one that holds nothing has nothing to mend.
        if (!tree && !holds_nothing(found->bytes)) return std::unexpected(tree.error());

        std::expected<AppConfig, ConfigLoadError> config =
            tree ? decode_config(*tree) : std::unexpected(tree.error());
        if (config) return config;

        LOG_WARN("Ошибка при чтении файла конфигурации");
        LOG_DEBUG(config.error().message);
        last_error = config.error();
        if (set_aside(*found) == SetAside::Failed) return std::unexpected(*last_error);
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
