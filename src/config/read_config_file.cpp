#include "config/read_config_file.hpp"

#include "config/file_name.hpp"
#include "config/yaml_reader.hpp"
#include "log/debug_description.hpp"

namespace varnelo {
namespace {

// The first of the object's descriptors (a link's, then its target's) that
// someone else can change, as the load's error.
std::optional<ConfigLoadError> refusal(
    ConfigFiles& files, const std::string& what, const std::string& path, ObjectKind kind,
    const std::expected<std::vector<ObjectSecurity>, IoError>& security, const std::string& user) {
    // Whose it is cannot be told: it is not trusted either.
    if (!security)
        return ConfigLoadError{"could not read who may change configuration " + what + " \"" +
                               path + "\": " + error_text(security.error())};
    for (const ObjectSecurity& object : *security) {
        std::optional<std::string> who = first_untrusted(object, kind, user);
        if (who)
            return ConfigLoadError{"configuration " + what + " \"" + path +
                                   "\" can be changed by " + files.account_name(*who) +
                                   ", who is neither you nor an administrator"};
        // A hard link shares the descriptor of a file that may be the user's
        // own, whoever made the link; Windows 7 and 8.1 let anyone make one.
        if (kind == ObjectKind::File && object.names > 1)
            return ConfigLoadError{"configuration file \"" + path + "\" has " +
                                   std::to_string(object.names) +
                                   " names (hard links); another user may have made this one"};
    }
    return std::nullopt;
}

std::optional<ConfigLoadError> folders_refusal(ConfigFiles& files, bool made,
                                               const std::string& user) {
    for (std::string_view folder_name : {CONFIG_FOLDER, VENDOR_FOLDER}) {
        const std::string folder(folder_name);
        std::expected<std::vector<ObjectSecurity>, IoError> security =
            files.folder_security(folder);
        if (!made && !security && security.error().kind == ErrorKind::NotFound) continue;
        std::optional<ConfigLoadError> refused =
            refusal(files, "folder", folder, ObjectKind::Folder, security, user);
        if (refused) return refused;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ConfigLoadError> untrusted_folders(ConfigFiles& files, bool made) {
    return folders_refusal(files, made, files.running_user());
}

std::optional<ConfigLoadError> untrusted_config(ConfigFiles& files, const std::string& path,
                                                FileForReading& file) {
    // Checked on the handle it was read through, so nothing can be swapped
    // in between; then the folders, from the inside out.
    const std::string user = files.running_user();
    std::optional<ConfigLoadError> refused =
        refusal(files, "file", path, ObjectKind::File, file.security(), user);
    if (!refused) refused = folders_refusal(files, true, user);
    return refused;
}

std::expected<FoundConfigFile, ConfigReadFailure> read_config_file(ConfigFiles& files) {
    const std::string base(CONFIG_PATH);
    // The file is YAML whichever of these names it has.
    for (const std::string& path : {base, base + ".yaml", base + ".yml"}) {
        if (!files.is_file(path)) continue;
        std::expected<std::unique_ptr<FileForReading>, IoError> opened =
            files.open_for_reading(path);
        if (!opened) {
            // Gone since it was found.
            if (opened.error().kind == ErrorKind::NotFound)
                return std::unexpected(NoConfigFile{opened.error()});
            return std::unexpected(opened.error());
        }
        // One byte past the limit is enough to know the file is too large.
        std::expected<std::string, IoError> bytes = (*opened)->read(CONFIG_SIZE_LIMIT + 1);
        if (!bytes) return std::unexpected(bytes.error());
        std::optional<ConfigLoadError> refused = untrusted_config(files, path, **opened);
        if (refused) return std::unexpected(*refused);
        std::string name = file_name_in_messages(path, files.current_folder());
        if (bytes->size() > CONFIG_SIZE_LIMIT)
            return std::unexpected(
                ConfigLoadError{"configuration file " + name + " is larger than the limit of " +
                                std::to_string(CONFIG_SIZE_LIMIT / (1024 * 1024)) + " MiB"});
        std::expected<ConfigValue, ConfigLoadError> tree = parse_config_text(*bytes, name);
        return FoundConfigFile{path, std::move(*bytes), std::move(*opened), std::move(tree)};
    }
    return std::unexpected(NoConfigFile{});
}

ConfigLoadError read_failure_message(const ConfigReadFailure& failure) {
    if (const NoConfigFile* none = std::get_if<NoConfigFile>(&failure)) {
        if (none->opening) return ConfigLoadError{error_text(*none->opening)};
        return ConfigLoadError{"configuration file \"" + std::string(CONFIG_PATH) + "\" not found"};
    }
    if (const IoError* error = std::get_if<IoError>(&failure))
        return ConfigLoadError{error_text(*error)};
    return std::get<ConfigLoadError>(failure);
}

}  // namespace varnelo
