// The configuration store on a scripted folder: every file-system step made
// to fail in turn, on both passes of a load. Whatever fails, the records are
// the ones a user is owed, and the bytes of the user's last file survive as
// config.yml or as config.yml.bak.
#include "config/store.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/default_config.hpp"
#include "config/read_config_file.hpp"
#include "config/trust.hpp"
#include "config/yaml_writer.hpp"
#include "support/default_config_file.hpp"
#include "support/fake_config_files.hpp"
#include "support/log_capture.hpp"
#include "support/started_process.hpp"

namespace varnelo {
namespace {

const std::string FILE_PATH(CONFIG_PATH);
const std::string BACKUP = FILE_PATH + ".bak";
const std::string FOLDER(CONFIG_FOLDER);
const std::string VENDOR(VENDOR_FOLDER);
const std::string NEW_FILE = FILE_PATH + ".new";
// The name of this run's own that the scripted folder gives.
const std::string OWN_NEW_FILE = NEW_FILE + "." + test::FakeFolder().tag;

AppConfig defaults() { return default_config_for("user1"); }
std::string default_text() { return *config_to_yaml(defaults()); }

// A user's file that parses but does not decode, and an older backup of theirs.
const std::string USERS =
    "cimco_path: C:\\mine.exe\nfallback_program: notepad\n"
    "output_path: C:\\NC\nsupport_extensions: [nc]\nautoclose: auto\n";
const std::string OLDER = "cimco_path: C:\\older.exe\n";

using test::ALICE;
using test::FakeFile;
using test::FakeFolder;
using test::Fault;
using test::Killed;
using test::ME;
using test::mine;
using test::Step;

// The records in short: each message by the step it reports, so a table row
// can say the whole course of a load in one line.
std::string course(const std::vector<test::Record>& records) {
    std::string out;
    for (const test::Record& r : records) {
        const std::string& m = r.message;
        std::string word;
        if (m == "file not exists")
            word = "missing";
        else if (m == "Создание конфигурации по умолчанию.")
            word = "creating";
        else if (m.starts_with("create_dir_all -> Ok("))
            word = "dir";
        else if (m.starts_with("create_dir_all -> Err("))
            word = "dir-failed";
        else if (m.starts_with("created new config file:Ok("))
            word = "written";
        else if (m.starts_with("created new config file:Err("))
            word = "write-failed";
        else if (m == "Ошибка при чтении файла конфигурации")
            word = "undecodable";
        else if (m.starts_with("invalid type: ") || m.starts_with("missing field "))
            word = "reason";
        else if (m.find(" at line ") != std::string::npos)
            word = "reason";  // a parse error
        else if (m == "moved the undecodable file to " + BACKUP)
            word = "backed-up";
        else if (m.starts_with("could not move the undecodable file to " + BACKUP + ": Os {"))
            word = "move-failed";
        else if (m.starts_with("could not delete the leftover " + NEW_FILE + ": Os {"))
            word = "leftover-stays";
        else if (m.starts_with("could not create " + NEW_FILE + ": Os {"))
            word = "name-taken";
        else if (m == "writing the defaults as " + OWN_NEW_FILE + " instead")
            word = "own-name";
        else
            word = "[" + m + "]";
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

const std::string WRONG_KIND =
    "invalid type: string \"auto\", expected a boolean for key `autoclose` in config.yml";
const std::string NO_FILE = "configuration file \"" + FILE_PATH + "\" not found";

// A row of a load's table: what the folder holds before, which steps fail,
// and what the user is owed after. Rows name only the fields they set.
struct Case {
    const char* name = "";
    std::optional<std::string> file = {};  // config.yml before the load; nothing: none
    std::vector<Fault> faults = {};
    std::string course = {};
    std::optional<std::string> error = {};         // nothing: the defaults are loaded
    std::optional<std::string> file_after = {};    // config.yml afterwards
    std::optional<std::string> backup_after = {};  // config.yml.bak afterwards
    bool config_is_folder = false;
    std::map<std::string, std::string> beside = {};  // other files there before the load
    std::map<std::string, std::string> links = {};   // links there before: path, target
    std::optional<std::string> new_after = {};       // config.yml.new afterwards
    std::map<std::string, std::optional<std::string>> beside_after = {};  // other files afterwards
    bool another_deletes_it = false;  // another program deletes config.yml, which is not lost
};

void run_case(const Case& c) {
    SCOPED_TRACE(c.name);
    FakeFolder disk;
    if (c.file) disk.put(FILE_PATH, *c.file);
    if (c.config_is_folder) disk.folders.insert(FILE_PATH);
    for (const auto& [path, bytes] : c.beside) disk.put(path, bytes);
    for (const auto& [path, target] : c.links) disk.put_link(path, target);
    disk.put(BACKUP, OLDER);
    disk.faults = c.faults;
    test::Collect log;
    std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);

    EXPECT_EQ(course(log.records), c.course);
    if (c.error) {
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().message, *c.error);
    } else {
        ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
        EXPECT_EQ(*loaded, defaults());
    }
    EXPECT_EQ(disk.at(FILE_PATH), c.file_after);
    EXPECT_EQ(disk.at(BACKUP), c.backup_after);
    // The rules behind every row. The user's last file is never lost (unless
    // another program deletes it): only blank lines (after a byte-order mark)
    // and NUL bytes are no user's.
    std::string_view kept = c.file ? std::string_view(*c.file) : "";
    if (kept.starts_with("\xEF\xBB\xBF")) kept.remove_prefix(3);
    if (kept.find_first_not_of(std::string_view(" \t\r\n\0", 5)) != std::string::npos &&
        !c.another_deletes_it) {
        EXPECT_TRUE(disk.at(FILE_PATH) == c.file || disk.at(BACKUP) == c.file);
    }
    // The tool leaves no cut-short text of its own under config.yml, and
    // none under its own name unless that name cannot be cleared.
    EXPECT_EQ(disk.at(NEW_FILE), c.new_after);
    for (const auto& [path, bytes] : c.beside_after) EXPECT_EQ(disk.at(path), bytes) << path;
    std::optional<std::string> now = disk.at(FILE_PATH);
    if (now && now != c.file && default_text().starts_with(*now)) {
        EXPECT_EQ(*now, default_text());
    }
}

TEST(ConfigStoreLoad, UsersUndecodableFileWithEachStepFailing) {
    const std::string d = default_text();
    const std::string usual = "undecodable reason backed-up missing creating dir written";
    const Case cases[] = {
        {.name = "nothing fails",
         .file = USERS,
         .course = usual,
         .file_after = d,
         .backup_after = USERS},
        // First pass: reading the user's file.
        {.name = "opening it is refused",
         .file = USERS,
         .faults = {{.step = Step::Open, .code = 32}},
         .course = "",
         .error = "system says 32 (os error 32)",
         .file_after = USERS,
         .backup_after = OLDER},
        {.name = "reading it fails",
         .file = USERS,
         .faults = {{.step = Step::Read, .code = 23}},
         .course = "",
         .error = "system says 23 (os error 23)",
         .file_after = USERS,
         .backup_after = OLDER},
        {.name = "the move fails",
         .file = USERS,
         .faults = {{.step = Step::Move, .code = 5}},
         .course = "undecodable reason move-failed",
         .error = WRONG_KIND,
         .file_after = USERS,
         .backup_after = OLDER},
        // Second pass: writing and reading the defaults.
        {.name = "the folder cannot be made",
         .file = USERS,
         .faults = {{.step = Step::CreateDir, .code = 5}},
         .course = "undecodable reason backed-up missing creating dir-failed written",
         .file_after = d,
         .backup_after = USERS},
        {.name = "the file cannot be created",
         .file = USERS,
         .faults = {{.step = Step::Create, .code = 5}},
         .course = "undecodable reason backed-up missing creating dir",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = USERS},
        // A failed write leaves no config.yml: the not-found message.
        {.name = "the write takes nothing",
         .file = USERS,
         .faults = {{.step = Step::Write, .zero = true}},
         .course = "undecodable reason backed-up missing creating dir write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = USERS},
        {.name = "the disk is full at once",
         .file = USERS,
         .faults = {{.step = Step::Write, .code = 112}},
         .course = "undecodable reason backed-up missing creating dir write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = USERS},
        {.name = "the disk fills part-way",
         .file = USERS,
         .faults = {{.step = Step::Write, .take = 40},
                    {.step = Step::Write, .occurrence = 1, .code = 112}},
         .course = "undecodable reason backed-up missing creating dir write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = USERS},
        {.name = "the flush fails",
         .file = USERS,
         .faults = {{.step = Step::Flush, .code = 1117}},
         .course = "undecodable reason backed-up missing creating dir write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = USERS},
        {.name = "a partial write is continued",
         .file = USERS,
         .faults = {{.step = Step::Write, .take = 40}},
         .course = usual,
         .file_after = d,
         .backup_after = USERS},
        {.name = "reading the defaults is refused",
         .file = USERS,
         .faults = {{.step = Step::Open, .occurrence = 1, .code = 32}},
         .course = "undecodable reason backed-up missing creating dir written",
         .error = "system says 32 (os error 32)",
         .file_after = d,
         .backup_after = USERS},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(ConfigStoreLoad, NoFileEmptyFilesAndOthersAtWork) {
    const std::string d = default_text();
    const std::string first = "missing creating dir written";
    const Case cases[] = {
        {.name = "no file: the defaults are written",
         .course = first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "no file, the disk fills inside a key: nothing cut is left, the not-found message",
         .faults = {{.step = Step::Write, .take = d.find("output_path") + 6},
                    {.step = Step::Write, .occurrence = 1, .code = 112}},
         .course = "missing creating dir write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER},
        {.name = "no file and no folder can be made",
         .faults = {{.step = Step::CreateDir, .code = 5}, {.step = Step::Create, .code = 3}},
         .course = "missing creating dir-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER},
        // Nothing in it to keep: deleted, and the older backup stays.
        {.name = "an empty file",
         .file = "",
         .course = "undecodable reason " + first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "a file of blank lines",
         .file = "\r\n  \n\n",
         .course = "undecodable reason " + first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "a byte-order mark alone",
         .file = "\xEF\xBB\xBF",
         .course = "undecodable reason " + first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "a byte-order mark and a line end",
         .file = "\xEF\xBB\xBF\r\n",
         .course = "undecodable reason " + first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "an empty file that cannot be deleted",
         .file = "",
         .faults = {{.step = Step::Remove, .code = 5}},
         .course = "undecodable reason",
         .error = "missing field `cimco_path`",
         .file_after = "",
         .backup_after = OLDER},
        // The tool never leaves its own text cut short, so a file that starts
        // like it is the user's (cut down by hand, say): backed up, or left
        // with its parse error, like any other.
        {.name = "the defaults cut at a line end are backed up",
         .file = d.substr(0, d.find("output_path")),
         .course = "undecodable reason backed-up " + first,
         .file_after = d,
         .backup_after = d.substr(0, d.find("output_path"))},
        {.name = "the defaults cut inside a key stay, with their parse error",
         .file = d.substr(0, d.find("output_path") + 6),
         .course = "",
         .error = "could not find expected ':' at line 4 column 1 in config.yml",
         .file_after = d.substr(0, d.find("output_path") + 6),
         .backup_after = OLDER},
        {.name = "NUL bytes where the text never reached the disk",
         .file = std::string(300, '\0'),
         .course = "undecodable reason " + first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "NUL bytes and line ends",
         .file = std::string("\0\0\n\0\r\n", 6),
         .course = "undecodable reason " + first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "the defaults cut at a line end that cannot be moved stay, with their error",
         .file = d.substr(0, d.find("output_path")),
         .faults = {{.step = Step::Move, .code = 5}},
         .course = "undecodable reason move-failed",
         .error = "missing field `output_path`",
         .file_after = d.substr(0, d.find("output_path")),
         .backup_after = OLDER},
        // A user's file that does not parse is theirs to mend: left as it is.
        {.name = "a user's file that does not parse",
         .file = "cimco_path: [\n",
         .course = "",
         .error = "did not find expected node content at line 2 column 1 in config.yml",
         .file_after = "cimco_path: [\n",
         .backup_after = OLDER},
        {.name = "tabs that cannot be deleted stay, with their parse error",
         .file = "\t\n",
         .faults = {{.step = Step::Remove, .code = 5}},
         .course = "undecodable reason",
         .error = "found character that cannot start any token at line 1 column 1 in config.yml",
         .file_after = "\t\n",
         .backup_after = OLDER},
        {.name = "tabs and spaces hold nothing either, though they do not parse",
         .file = "\t \n\t",
         .course = "undecodable reason " + first,
         .file_after = d,
         .backup_after = OLDER},
        {.name = "a file that starts like the defaults and goes on is the user's",
         .file = d.substr(0, d.find("output_path")) + "autoclose: auto\n",
         .course = "undecodable reason backed-up " + first,
         .file_after = d,
         .backup_after = d.substr(0, d.find("output_path")) + "autoclose: auto\n"},
        {.name = "a few letters are something to keep",
         .file = "ab\n",
         .course = "undecodable reason backed-up " + first,
         .file_after = d,
         .backup_after = "ab\n"},
        {.name = "a user's file with a NUL byte inside stays, with its error",
         .file = std::string("cimco_path: a\0b\n", 16),
         .course = "",
         .error = "control characters are not allowed at line 1 column 14 in config.yml",
         .file_after = std::string("cimco_path: a\0b\n", 16),
         .backup_after = OLDER},
        {.name = "a comment is something to keep",
         .file = "# mine\n",
         .course = "undecodable reason backed-up " + first,
         .file_after = d,
         .backup_after = "# mine\n"},
        // Whose file it is shows in its content, not in who wrote last.
        {.name =
             "another program saves the user's file over the fresh defaults before they are read",
         .faults = {{.step = Step::Open, .before = [](FakeFolder& f) { f.put(FILE_PATH, USERS); }}},
         .course = first + " undecodable reason backed-up " + first,
         .file_after = d,
         .backup_after = USERS},
        // A load takes two passes at most: files that keep appearing over the
        // fresh defaults end it with the last one's error.
        {.name = "files keep appearing over the fresh defaults",
         .faults = {{.step = Step::Open, .before = [](FakeFolder& f) { f.put(FILE_PATH, USERS); }},
                    {.step = Step::Open,
                     .occurrence = 1,
                     .before = [](FakeFolder& f) { f.put(FILE_PATH, ""); }}},
         .course = first + " undecodable reason backed-up " + first + " undecodable reason",
         .error = "missing field `cimco_path`",
         .file_after = std::nullopt,
         .backup_after = USERS},
        // The file this run read is gone when it is to be moved: another run
        // has backed it up and written the defaults, which the next pass loads.
        // put() makes new files (see the scripted folder), so the file read has
        // no name left and its move fails, as the tool's own handle refuses a
        // file moved away; AnotherRunBacksTheFileUpMeanwhile moves that file.
        {.name = "another run sets the file aside first",
         .file = USERS,
         .faults = {{.step = Step::Move,
                     .before =
                         [](FakeFolder& f) {
                             f.put(BACKUP, *f.at(FILE_PATH));
                             f.files.erase(FILE_PATH);
                             f.put(FILE_PATH, default_text());
                         }}},
         .course = "undecodable reason",
         .file_after = d,
         .backup_after = USERS},
        // The last pass ends with its own error: none is left over from the
        // pass before, and one is always there to report.
        {.name = "on the last pass the file vanishes before it is opened",
         .file = USERS,
         .faults = {{.step = Step::Move,
                     .before =
                         [](FakeFolder& f) {
                             f.files[BACKUP] = f.files[FILE_PATH];
                             f.files.erase(FILE_PATH);
                             f.put(FILE_PATH, default_text());
                         }},
                    {.step = Step::Open,
                     .occurrence = 1,
                     .before = [](FakeFolder& f) { f.files.erase(FILE_PATH); }}},
         .course = "undecodable reason backed-up",
         .error = "system says 2 (os error 2)",
         .file_after = std::nullopt,
         .backup_after = USERS},
        {.name = "config.yml a folder, and the only file vanishes on the first pass",
         .faults = {{.step = Step::Open,
                     .before = [](FakeFolder& f) { f.files.erase(FILE_PATH + ".yaml"); }}},
         .course = "",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER,
         .config_is_folder = true,
         .beside = {{FILE_PATH + ".yaml", USERS}}},
        // Only the file that was read is ever moved: config.yml.yaml does not
        // decode, and nothing is moved, as nothing could be deleted.
        {.name = "config.yml a folder: config.yml.yaml is read before config.yml.yml",
         .course = "undecodable reason",
         .error = "invalid type: string \"auto\", expected a boolean for key `autoclose` in "
                  "config.yml.yaml",
         .file_after = std::nullopt,
         .backup_after = OLDER,
         .config_is_folder = true,
         .beside = {{FILE_PATH + ".yaml", USERS}, {FILE_PATH + ".yml", d}},
         .beside_after = {{FILE_PATH + ".yaml", USERS}, {FILE_PATH + ".yml", d}}},
        // Deleted once open: the handle still reads it (see the scripted folder),
        // and what it read is loaded.
        {.name = "another program deletes the file between its opening and its reading",
         .file = d,
         .faults = {{.step = Step::Read,
                     .before = [](FakeFolder& f) { f.files.erase(FILE_PATH); }}},
         .course = "",
         .file_after = std::nullopt,
         .backup_after = OLDER,
         .another_deletes_it = true},
        // Deleted between being seen and being opened: go on as a later run would.
        {.name = "another program deletes the file before it is opened",
         .file = USERS,
         .faults = {{.step = Step::Open,
                     .before = [](FakeFolder& f) { f.files.erase(FILE_PATH); }}},
         .course = first,
         .file_after = d,
         .backup_after = OLDER,
         .another_deletes_it = true},
    };
    for (const Case& c : cases) run_case(c);
}

// The defaults are written to config.yml.new, flushed and then renamed to
// config.yml, replacing nothing: wherever the writing stops, config.yml is
// absent or whole, so a cut-short file there is never the tool's own.
TEST(ConfigStoreWrite, TheDefaultsAreWholeOrAbsentWhereverTheWriteStops) {
    const std::string d = default_text();
    for (std::size_t n = 0; n < d.size(); ++n) {
        SCOPED_TRACE("after " + std::to_string(n) + " bytes");
        std::vector<Fault> taken;
        if (n > 0) taken.push_back({.step = Step::Write, .take = n});
        const int next = n > 0 ? 1 : 0;

        // The disk is full: the new file goes, and the load ends with the
        // not-found message, the write's error in the debug record.
        FakeFolder full;
        full.faults = taken;
        full.faults.push_back({.step = Step::Write, .occurrence = next, .code = 112});
        test::Collect log;
        std::expected<AppConfig, ConfigLoadError> loaded = load_config(full, defaults);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().message, NO_FILE);
        EXPECT_EQ(course(log.records), "missing creating dir write-failed");
        EXPECT_NE(log.records.back().message.find("code: 112"), std::string::npos);
        EXPECT_EQ(full.at(FILE_PATH), std::nullopt);
        EXPECT_EQ(full.at(NEW_FILE), std::nullopt);
    }
}

// A run killed while it writes, after the user's file was backed up, and the
// next run under another login: the backup keeps the user's file, and
// config.yml ends up as the second login's whole defaults.
TEST(ConfigStoreWrite, ARunKilledWhileWritingLeavesNothingThatReplacesTheBackup) {
    const std::string d = default_text();
    auto bobs = [] { return default_config_for("bob"); };
    const std::string bobs_text = *config_to_yaml(bobs());
    std::vector<std::pair<std::string, std::vector<Fault>>> kills;
    for (std::size_t n = 0; n < d.size(); n += 7) {
        std::vector<Fault> f;
        if (n > 0) f.push_back({.step = Step::Write, .take = n});
        f.push_back({.step = Step::Write, .occurrence = n > 0 ? 1 : 0, .kill = true});
        kills.emplace_back("killed after " + std::to_string(n) + " bytes", f);
    }
    kills.emplace_back("killed while flushing",
                       std::vector<Fault>{{.step = Step::Flush, .kill = true}});
    kills.emplace_back("killed as it renames",
                       std::vector<Fault>{{.step = Step::Rename, .kill = true}});
    for (const auto& [name, faults] : kills) {
        SCOPED_TRACE(name);
        FakeFolder disk;
        disk.put(FILE_PATH, USERS);
        disk.faults = faults;
        {
            test::Collect log;
            EXPECT_THROW((void)load_config(disk, defaults), Killed);
        }
        EXPECT_EQ(disk.at(FILE_PATH), std::nullopt);
        EXPECT_EQ(disk.at(BACKUP), USERS);

        disk.faults.clear();
        disk.calls.clear();
        test::Collect log;
        std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, bobs);
        ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
        EXPECT_EQ(*loaded, bobs());
        EXPECT_EQ(course(log.records), "missing creating dir written");
        EXPECT_EQ(disk.at(FILE_PATH), bobs_text);
        EXPECT_EQ(disk.at(BACKUP), USERS);
        EXPECT_EQ(disk.at(NEW_FILE), std::nullopt);
    }
}

TEST(ConfigStoreWrite, TheRenameReplacesNothingAndALeftoverIsClearedAsItself) {
    const std::string d = default_text();
    const std::string first = "missing creating dir written";
    const Case cases[] = {
        // Whoever saved config.yml meanwhile wins, and that file is read.
        {.name = "the rename finds another run's defaults there",
         .faults = {{.step = Step::Rename,
                     .before = [](FakeFolder& f) { f.put(FILE_PATH, default_text()); }}},
         .course = "missing creating dir write-failed",
         .file_after = d,
         .backup_after = OLDER},
        {.name = "the rename finds the user's own save there, which is then backed up",
         .faults = {{.step = Step::Rename,
                     .before = [](FakeFolder& f) { f.put(FILE_PATH, USERS); }}},
         .course = "missing creating dir write-failed undecodable reason backed-up " + first,
         .file_after = d,
         .backup_after = USERS},
        {.name = "the rename is refused",
         .faults = {{.step = Step::Rename, .code = 5}},
         .course = "missing creating dir write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER},
        // What a killed run left under config.yml.new is deleted first.
        {.name = "a leftover new file, cut short",
         .course = first,
         .file_after = d,
         .backup_after = OLDER,
         .beside = {{NEW_FILE, d.substr(0, 150)}}},
        {.name = "a leftover new file that is a link goes as the link; the file it leads to stays",
         .course = first,
         .file_after = d,
         .backup_after = OLDER,
         .links = {{NEW_FILE, BACKUP}}},
        // Any user may add to these folders; what stands at config.yml.new and
        // cannot be removed does not stop the defaults: they go under a name
        // of this run's own, and the leftover stays as it is.
        {.name = "a leftover that cannot be deleted: the defaults go under a name of the run's own",
         .faults = {{.step = Step::Delete, .code = 5}},
         .course = "missing creating dir leftover-stays own-name written",
         .file_after = d,
         .backup_after = OLDER,
         .beside = {{NEW_FILE, "cut"}},
         .new_after = "cut",
         .beside_after = {{OWN_NEW_FILE, std::nullopt}}},
        {.name = "a leftover held open by a program that forbids deleting it",
         .faults = {{.step = Step::Delete, .code = 32}},
         .course = "missing creating dir leftover-stays own-name written",
         .file_after = d,
         .backup_after = OLDER,
         .beside = {{NEW_FILE, "held"}},
         .new_after = "held"},
        {.name = "a name taken between the deletion and the create",
         .faults = {{.step = Step::Create,
                     .before = [](FakeFolder& f) { f.put(NEW_FILE, "planted"); }}},
         .course = "missing creating dir name-taken own-name written",
         .file_after = d,
         .backup_after = OLDER,
         .new_after = "planted"},
        {.name =
             "a leftover that cannot be deleted, and the run's own name cannot be created either",
         .faults = {{.step = Step::Delete, .code = 5}, {.step = Step::Create, .code = 5}},
         .course = "missing creating dir leftover-stays own-name",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER,
         .beside = {{NEW_FILE, "cut"}},
         .new_after = "cut"},
        // Only what this run created is cleaned up, through its own handle.
        {.name = "the write under the run's own name fails: that file goes, the leftover stays",
         .faults = {{.step = Step::Delete, .code = 5},
                    {.step = Step::Write, .take = 40},
                    {.step = Step::Write, .occurrence = 1, .code = 112}},
         .course = "missing creating dir leftover-stays own-name write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER,
         .beside = {{NEW_FILE, "cut"}},
         .new_after = "cut",
         .beside_after = {{OWN_NEW_FILE, std::nullopt}}},
        // No right to create files here: the other name would fare no better.
        {.name = "the new file is refused for want of rights: no other name is tried",
         .faults = {{.step = Step::Create, .code = 5}},
         .course = "missing creating dir",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER},
        {.name = "a failed write whose new file cannot be deleted leaves it for the next run",
         .faults = {{.step = Step::Write, .take = 40},
                    {.step = Step::Write, .occurrence = 1, .code = 112},
                    {.step = Step::Discard, .code = 5}},
         .course = "missing creating dir write-failed",
         .error = NO_FILE,
         .file_after = std::nullopt,
         .backup_after = OLDER,
         .new_after = d.substr(0, 40)},
    };
    for (const Case& c : cases) run_case(c);

    // A folder at config.yml.new, which any user may make: the defaults are
    // written and loaded, the folder stays, and only that one name is ever
    // deleted by its path.
    {
        FakeFolder disk;
        disk.folders.insert(NEW_FILE);
        test::Collect log;
        std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
        ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
        EXPECT_EQ(course(log.records), "missing creating dir leftover-stays own-name written");
        EXPECT_EQ(log.records[3].message, "could not delete the leftover " + NEW_FILE +
                                              ": Os {\n    code: 5,\n    kind: PermissionDenied,"
                                              "\n    message: \"system says 5\",\n}");
        EXPECT_EQ(disk.at(FILE_PATH), d);
        EXPECT_TRUE(disk.folders.count(NEW_FILE));
        EXPECT_EQ(disk.at(OWN_NEW_FILE), std::nullopt);
        EXPECT_EQ(disk.calls[Step::Delete], 1);
    }

    // Only the tool's own name is cleared, never a file beside it.
    FakeFolder disk;
    disk.put(FILE_PATH + ".tmp", "mine");
    disk.put(NEW_FILE + ".old", "mine too");
    test::Collect log;
    ASSERT_TRUE(load_config(disk, defaults).has_value());
    EXPECT_EQ(disk.at(FILE_PATH + ".tmp"), "mine");
    EXPECT_EQ(disk.at(NEW_FILE + ".old"), "mine too");
}

TEST(ConfigStoreLoad, AnotherRunBacksTheFileUpMeanwhile) {
    const std::string d = default_text();
    FakeFolder disk;
    disk.put(FILE_PATH, USERS);
    disk.put(BACKUP, OLDER);
    // Another run backs the user's file up and writes the defaults while this
    // one decides: this run's move then takes the user's file (now the backup)
    // and never the other's defaults. Assigning the entry keeps the file, as
    // the other run's rename does (see the scripted folder), so this run's
    // handle follows it to the backup; the row "another run sets the file
    // aside first" puts a new file there instead.
    disk.faults = {{.step = Step::Move, .before = [&](FakeFolder&) {
                        disk.files[BACKUP] = disk.files[FILE_PATH];
                        disk.files.erase(FILE_PATH);
                        disk.put(FILE_PATH, d);
                    }}};
    test::Collect log;
    std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
    EXPECT_EQ(course(log.records), "undecodable reason backed-up");
    EXPECT_EQ(disk.at(FILE_PATH), d);
    EXPECT_EQ(disk.at(BACKUP), USERS);
}

TEST(ConfigStoreLoad, ABackupThatCannotBeMadeSaysWhy) {
    FakeFolder disk;
    disk.put(FILE_PATH, USERS);
    disk.faults = {{.step = Step::Move, .code = 32}};
    test::Collect log;
    std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().message, WRONG_KIND);
    ASSERT_EQ(log.records.size(), 3u);
    EXPECT_EQ(log.records[2],
              (test::Record{LogLevel::Debug, "could not move the undecodable file to " + BACKUP +
                                                 ": Os {\n    code: 32,\n    kind: ResourceBusy,"
                                                 "\n    message: \"system says 32\",\n}"}));
    EXPECT_EQ(disk.at(FILE_PATH), USERS);
}

TEST(ConfigStoreLoad, AFileTooLargeIsALoadErrorAndStaysUntouched) {
    FakeFolder disk;
    std::string huge = "# " + std::string(CONFIG_SIZE_LIMIT, 'x') + "\n";
    disk.put(FILE_PATH, huge);
    test::Collect log;
    std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().message,
              "configuration file config.yml is larger than the limit of 4 MiB");
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(disk.at(FILE_PATH), huge);

    // At the limit exactly it is read: a comment, kept as the backup.
    disk.put(FILE_PATH, "#" + std::string(CONFIG_SIZE_LIMIT - 1, 'x'));
    loaded = load_config(disk, defaults);
    EXPECT_TRUE(loaded.has_value());
}

// A configuration that someone else can change is never loaded: the file is
// checked on the handle it was read through (a link and its target), then the
// folders from the inside out; the first that fails is named, and nothing is
// moved, deleted or written, whatever the file holds.
TEST(ConfigStoreLoad, AConfigurationSomeoneElseCanChangeIsRefusedUntouched) {
    const std::string tail = ", who is neither you nor an administrator";
    const std::string file_by_alice =
        "configuration file \"" + FILE_PATH + "\" can be changed by PC\\alice" + tail;
    const std::string folder_by_alice =
        "configuration folder \"" + FOLDER + "\" can be changed by PC\\alice" + tail;
    const std::string vendor_by_alice =
        "configuration folder \"" + VENDOR + "\" can be changed by PC\\alice" + tail;
    const ObjectSecurity alices = test::alices();
    ObjectSecurity writable = mine();
    writable.entries.push_back({ACE_ALLOWED, 0, 0x1301ff, std::string(EVERYONE_SID)});
    const std::string good = default_text();
    struct Row {
        const char* name;
        std::optional<std::string> file;  // config.yml; nothing: none
        std::function<void(FakeFolder&)> make;
        std::string error;
    };
    const Row rows[] = {
        {"another user's file", good,
         [&](FakeFolder& d) { d.files[FILE_PATH].security = {alices}; }, file_by_alice},
        {"a file others may write, which does not decode", USERS,
         [&](FakeFolder& d) { d.files[FILE_PATH].security = {writable}; },
         "configuration file \"" + FILE_PATH + "\" can be changed by Everyone" + tail},
        {"a file the tool wrote cut short, of another user", good.substr(0, 20),
         [&](FakeFolder& d) { d.files[FILE_PATH].security = {alices}; }, file_by_alice},
        {"a link of the user's own to another user's file", good,
         [&](FakeFolder& d) {
             d.files[FILE_PATH].security = {mine(), alices};
         },
         file_by_alice},
        {"another user's link to a file of the user's own", good,
         [&](FakeFolder& d) {
             d.files[FILE_PATH].security = {alices, mine()};
         },
         file_by_alice},
        {"a name the system cannot give is the SID", good,
         [&](FakeFolder& d) {
             d.files[FILE_PATH].security = {{"S-1-5-21-9-9-9-1003", true, {}}};
         },
         "configuration file \"" + FILE_PATH + "\" can be changed by S-1-5-21-9-9-9-1003" + tail},
        {"the folder is another user's", good,
         [&](FakeFolder& d) { d.folder_security_of[FOLDER] = {alices}; }, folder_by_alice},
        {"a junction of the user's own to another user's folder", good,
         [&](FakeFolder& d) {
             d.folder_security_of[FOLDER] = {mine(), alices};
         },
         folder_by_alice},
        {"the vendor's folder is another user's", good,
         [&](FakeFolder& d) { d.folder_security_of[VENDOR] = {alices}; }, vendor_by_alice},
        {"the file is named before the folders", good,
         [&](FakeFolder& d) {
             d.files[FILE_PATH].security = {alices};
             d.folder_security_of[FOLDER] = {writable};
         },
         file_by_alice},
        {"the folder is named before its parent", good,
         [&](FakeFolder& d) {
             d.folder_security_of[VENDOR] = {writable};
             d.folder_security_of[FOLDER] = {alices};
         },
         folder_by_alice},
        {"config.yml a folder: config.yml.yaml is named",
         {},
         [&](FakeFolder& d) {
             d.folders.insert(FILE_PATH);
             d.put(FILE_PATH + ".yaml", good);
             d.files[FILE_PATH + ".yaml"].security = {alices};
         },
         "configuration file \"" + FILE_PATH + ".yaml\" can be changed by PC\\alice" + tail},
        {"whose the file is cannot be read", good,
         [&](FakeFolder& d) { d.faults = {{.step = Step::Security, .code = 5}}; },
         "could not read who may change configuration file \"" + FILE_PATH +
             "\": system says 5 (os error 5)"},
        // No file yet: the defaults are not written into a folder that someone
        // else can change, nor is a missing folder made below one.
        {"no file, in another user's folder",
         {},
         [&](FakeFolder& d) { d.folder_security_of[FOLDER] = {alices}; },
         folder_by_alice},
        {"no file, and whose the folder is cannot be read",
         {},
         [&](FakeFolder& d) { d.folder_refusal[FOLDER] = 5; },
         "could not read who may change configuration folder \"" + FOLDER +
             "\": system says 5 (os error 5)"},
        {"no file and no folder, below another user's folder",
         {},
         [&](FakeFolder& d) {
             d.folder_exists = false;
             d.folder_security_of[VENDOR] = {alices};
         },
         vendor_by_alice},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeFolder disk;
        if (row.file) disk.put(FILE_PATH, *row.file);
        disk.put(BACKUP, OLDER);
        row.make(disk);
        const std::map<std::string, FakeFile> before = disk.files;
        test::Collect log;
        std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().message, row.error);
        EXPECT_EQ(course(log.records), "");
        EXPECT_EQ(disk.files.size(), before.size());
        for (const auto& [path, file] : before) EXPECT_EQ(disk.at(path), file.bytes) << path;
        for (Step step :
             {Step::CreateDir, Step::Create, Step::Write, Step::Move, Step::Remove, Step::Delete})
            EXPECT_EQ(disk.calls[step], 0) << int(step);
    }
}

// A folder that cannot be told to be anyone's after the file was read from
// it is not trusted; before the folders are made, one that does not exist
// yet holds nothing to refuse, and they are made and trusted as the user's.
TEST(ConfigStoreLoad, FoldersAreCheckedOnceTheyExist) {
    FakeFolder disk;
    disk.put(FILE_PATH, default_text());
    disk.folder_exists = false;  // gone between the read and the check
    disk.folders.clear();
    std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().message, "could not read who may change configuration folder \"" +
                                          FOLDER + "\": system says 3 (os error 3)");

    FakeFolder fresh;
    fresh.folder_exists = false;
    fresh.vendor_folder_exists = false;
    test::Collect log;
    loaded = load_config(fresh, defaults);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message;
    EXPECT_EQ(course(log.records), "missing creating dir written");
}

// The folders as they stand once made are checked before anything goes into
// them: one made another user's (a junction put in place while they were
// made) gets nothing written into it, and the load ends with its refusal.
TEST(ConfigStoreWrite, TheFoldersAreCheckedAgainOnceMade) {
    const std::string tail = ", who is neither you nor an administrator";
    const ObjectSecurity alices = test::alices();
    struct Row {
        const char* name;
        bool folder_there;  // before the load
        std::vector<Fault> while_made;
        std::string course;
        std::string error;
    };
    auto meanwhile = [](std::function<void(FakeFolder&)> change) {
        return std::vector<Fault>{{.step = Step::CreateDir, .before = std::move(change)}};
    };
    const Row rows[] = {
        {"a junction of another user's where the folder is made", false,
         meanwhile([&](FakeFolder& f) {
             f.folder_security_of[FOLDER] = {alices, mine()};
         }),
         "missing creating dir",
         "configuration folder \"" + FOLDER + "\" can be changed by PC\\alice" + tail},
        {"the folder there turns another user's", true,
         meanwhile([&](FakeFolder& f) { f.folder_security_of[FOLDER] = {alices}; }),
         "missing creating dir",
         "configuration folder \"" + FOLDER + "\" can be changed by PC\\alice" + tail},
        {"the vendor's folder turns another user's", true,
         meanwhile([&](FakeFolder& f) { f.folder_security_of[VENDOR] = {alices}; }),
         "missing creating dir",
         "configuration folder \"" + VENDOR + "\" can be changed by PC\\alice" + tail},
        {"whose the made folder is cannot be read", false,
         meanwhile([](FakeFolder& f) { f.folder_refusal[FOLDER] = 5; }), "missing creating dir",
         "could not read who may change configuration folder \"" + FOLDER +
             "\": system says 5 (os error 5)"},
        // Nothing was made and nothing is there: the not-found message.
        {"the folder cannot be made",
         false,
         {{.step = Step::CreateDir, .code = 5}},
         "missing creating dir-failed",
         NO_FILE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeFolder disk;
        disk.folder_exists = row.folder_there;
        disk.faults = row.while_made;
        test::Collect log;
        std::expected<AppConfig, ConfigLoadError> loaded = load_config(disk, defaults);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().message, row.error);
        EXPECT_EQ(course(log.records), row.course);
        EXPECT_EQ(disk.calls[Step::Create], 0);
        EXPECT_TRUE(disk.files.empty());
    }
}

TEST(ConfigStoreMaintenance, ResetAndOpenReportEveryOutcome) {
    using test::Record;
    {
        FakeFolder disk;
        disk.put(FILE_PATH, USERS);
        test::Collect log;
        reset_config(disk);
        EXPECT_EQ(log.records, (std::vector<Record>{{LogLevel::Debug, "Сброс конфигурации."},
                                                    {LogLevel::Info, "Cброс конфигурации."}}));
        EXPECT_EQ(disk.at(FILE_PATH), std::nullopt);
    }
    {
        FakeFolder disk;
        disk.put(FILE_PATH, USERS);
        disk.faults = {{.step = Step::Delete, .code = 32}};
        test::Collect log;
        reset_config(disk);
        EXPECT_EQ(log.records,
                  (std::vector<Record>{{LogLevel::Debug, "Сброс конфигурации."},
                                       {LogLevel::Warn, "Не удалось сбросить конфигурацию."},
                                       {LogLevel::Debug, "system says 32 (os error 32)"}}));
        EXPECT_EQ(disk.at(FILE_PATH), USERS);
    }
    test::ScriptedStarter refused{
        {std::unexpected(IoError::fixed(ErrorKind::NotFound, "program not found"))}, {}};
    test::Collect log;
    open_config(std::ref(refused));
    EXPECT_EQ(refused.calls,
              (std::vector<std::pair<std::string, std::string>>{{"notepad", FILE_PATH}}));
    EXPECT_EQ(log.records,
              (std::vector<Record>{{LogLevel::Debug, "Открытие файла конфигурации."},
                                   {LogLevel::Warn, "Не удалось открыть файл конфигурации."},
                                   {LogLevel::Debug, "program not found"}}));

    // Started: the process is described, and nothing is warned.
    test::ScriptedStarter started{{StartedProcess{}}, {}};
    test::Collect started_log;
    open_config(std::ref(started));
    EXPECT_EQ(started_log.records,
              (std::vector<Record>{{LogLevel::Debug, "Открытие файла конфигурации."},
                                   {LogLevel::Debug, test::STARTED_PROCESS}}));
}

}  // namespace
}  // namespace varnelo
