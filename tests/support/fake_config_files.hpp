#pragma once
// A scripted configuration folder for the store's tests: the files it holds
// in memory, and any file-system step made to fail on a chosen call. It is
// the tests' own model of CONFIG_FOLDER in VENDOR_FOLDER, and keeps these
// rules of a real folder:
//  - A file is its id, not its path. put() makes a new file at a path, as a
//    save that writes a new file does; assigning one entry of `files` to
//    another (files[to] = files[from], then erasing `from`) keeps the file
//    under its new name, as a rename does.
//  - An open file is read through its handle: a reader reads, and tells the
//    security of, the file it opened (for a link, the file the link led to
//    when it was opened), also once that file has been renamed, replaced or
//    deleted, as Windows still reads a deleted file through a handle open on
//    it.
//  - A handle's rename_to and mark_for_deletion act on its file wherever it
//    is, and fail with "not found" once it has no name left. The tool's
//    own handle is stricter: it also refuses a file that does not stand at
//    the path it was opened by. Either refusal the store takes for a file
//    moved away (is_at says so); only where another program renamed the file
//    meanwhile does the model's move succeed where the tool's is refused.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/app_config.hpp"
#include "config/store.hpp"
#include "config/trust.hpp"
#include "support/accounts.hpp"

namespace varnelo::test {

enum class Step {
    CreateDir,
    Create,
    Write,
    Flush,
    Rename,   // the new file to config.yml, replacing nothing
    Discard,  // the new file deleted, after a failed write
    Open,
    Read,
    Move,
    Remove,
    Delete,
    Security  // reading who may change the file that was read
};

// The process ends inside a step (Task Manager, a post-processor's kill, a
// power cut): nothing after it runs, and what is on disk stays as it is.
struct Killed {};

class FakeFolder;

// What a scripted step does instead of its job.
struct Fault {
    Step step;
    int occurrence = 0;  // which call of that step, from 0
    // The error it returns; for Write, a positive `take` first writes that
    // many bytes and returns the count (a partial write) instead.
    std::uint32_t code = 5;
    std::size_t take = 0;
    bool zero = false;                             // Write takes nothing and reports 0
    std::function<void(FakeFolder&)> before = {};  // run before the step, which then goes on
    bool kill = false;                             // the process ends as the step begins
};

struct FakeFile {
    std::string bytes;
    int id;
    std::optional<std::string> link_to = {};  // a link: the path it leads to
    // The file, and for a link the file it leads to.
    std::vector<ObjectSecurity> security = {mine()};
};

class FakeFolder : public ConfigFiles {
public:
    std::map<std::string, FakeFile> files;
    bool folder_exists = true;
    std::vector<Fault> faults;
    std::map<Step, int> calls;

    void put(const std::string& path, std::string bytes) {
        files[path] = {std::move(bytes), ++ids_};
    }
    void put_link(const std::string& path, const std::string& target) {
        files[path] = {"", ++ids_, target};
    }
    std::optional<std::string> at(const std::string& path) const {
        auto f = files.find(path);
        if (f == files.end()) return std::nullopt;
        return f->second.bytes;
    }

    // The fault for this call of the step, if any; runs its `before`.
    const Fault* fault(Step step) {
        int n = calls[step]++;
        for (const Fault& f : faults) {
            if (f.step != step || f.occurrence != n) continue;
            if (f.kill) throw Killed{};
            if (f.before) {
                f.before(*this);
                return nullptr;
            }
            return &f;
        }
        return nullptr;
    }
    static IoError os(std::uint32_t code) {
        return IoError::os(code, "system says " + std::to_string(code));
    }

    // ConfigFiles
    bool path_exists(const std::string& path) override {
        return files.count(path) || (path == CONFIG_FOLDER && folder_exists) || folders.count(path);
    }
    bool is_file(const std::string& path) override {
        auto f = files.find(path);
        return f != files.end() && (!f->second.link_to || files.count(*f->second.link_to));
    }
    StepOutcome create_folder_and_parents(const std::string&) override {
        if (const Fault* f = fault(Step::CreateDir)) return std::unexpected(os(f->code));
        folder_exists = vendor_folder_exists = true;
        return {};
    }
    std::expected<std::unique_ptr<WrittenFile>, IoError> create_new(
        const std::string& path) override {
        if (const Fault* f = fault(Step::Create)) return std::unexpected(os(f->code));
        if (!folder_exists) return std::unexpected(os(3));
        if (files.count(path) || folders.count(path)) return std::unexpected(os(80));
        put(path, "");
        return std::make_unique<Writer>(*this, files[path].id);
    }
    std::expected<std::unique_ptr<FileForReading>, IoError> open_for_reading(
        const std::string& path) override {
        if (const Fault* f = fault(Step::Open)) return std::unexpected(os(f->code));
        if (!files.count(path)) return std::unexpected(os(2));
        const FakeFile& f = files[path];
        if (f.link_to && !files.count(*f.link_to)) return std::unexpected(os(2));
        return std::make_unique<Reader>(*this, f, f.link_to ? files[*f.link_to] : f);
    }
    StepOutcome delete_file(const std::string& path) override {
        if (const Fault* f = fault(Step::Delete)) return std::unexpected(os(f->code));
        if (folders.count(path)) return std::unexpected(os(5));  // no file to delete
        if (!files.erase(path)) return std::unexpected(os(2));
        return {};
    }
    std::string unique_tag() override { return tag; }
    std::string current_folder() override { return std::string(CONFIG_FOLDER); }
    std::expected<std::vector<ObjectSecurity>, IoError> folder_security(
        const std::string& path) override {
        if (!path_exists(path) && !(path == VENDOR_FOLDER && vendor_folder_exists))
            return std::unexpected(os(3));
        if (auto refused = folder_refusal.find(path); refused != folder_refusal.end())
            return std::unexpected(os(refused->second));
        auto it = folder_security_of.find(path);
        if (it == folder_security_of.end()) return std::vector<ObjectSecurity>{mine()};
        return it->second;
    }
    std::string running_user() override { return ME; }
    std::string account_name(const std::string& sid) override {
        if (sid == ALICE) return "PC\\alice";
        if (sid == EVERYONE_SID) return "Everyone";
        return sid;  // as when the system cannot name it
    }

    std::set<std::string> folders;         // other folders, such as one named config.yml
    std::string tag = "00c0ffee00c0ffee";  // what unique_tag() gives
    bool vendor_folder_exists = true;
    std::map<std::string, std::vector<ObjectSecurity>> folder_security_of;  // else mine()
    std::map<std::string, std::uint32_t> folder_refusal;  // its security cannot be read: why

private:
    std::map<std::string, FakeFile>::iterator find_id(int id) {
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it->second.id == id) return it;
        return files.end();
    }
    // The file at `it` takes the name `target`, in place of what stood there.
    void rename(std::map<std::string, FakeFile>::iterator it, const std::string& target) {
        FakeFile moved = it->second;
        files.erase(it);
        files[target] = moved;
    }

    struct Writer : WrittenFile {
        Writer(FakeFolder& d, int id) : disk(d), id(id) {}
        std::expected<std::size_t, IoError> write_once(std::string_view bytes) override {
            auto it = disk.find_id(id);
            if (const Fault* f = disk.fault(Step::Write)) {
                if (f->zero) return 0;
                if (f->take == 0) return std::unexpected(os(f->code));
                std::size_t n = std::min(f->take, bytes.size());
                it->second.bytes.append(bytes.substr(0, n));
                return n;
            }
            it->second.bytes.append(bytes);
            return bytes.size();
        }
        StepOutcome flush() override {
            if (const Fault* f = disk.fault(Step::Flush)) return std::unexpected(os(f->code));
            return {};
        }
        StepOutcome rename_without_replacing(const std::string& target) override {
            if (const Fault* f = disk.fault(Step::Rename)) return std::unexpected(os(f->code));
            if (disk.files.count(target)) return std::unexpected(os(183));
            disk.rename(disk.find_id(id), target);
            return {};
        }
        StepOutcome mark_for_deletion() override {
            if (const Fault* f = disk.fault(Step::Discard)) return std::unexpected(os(f->code));
            disk.files.erase(disk.find_id(id));
            return {};
        }
        FakeFolder& disk;
        int id;
    };

    struct Reader : FileForReading {
        // What the handle holds: the file it opened and the file it reads
        // (for a link, the one the link led to), each as last seen by its
        // id, so that one gone from the folder is still there to the handle.
        Reader(FakeFolder& d, FakeFile entry, FakeFile content)
            : disk(d), entry(std::move(entry)), content(std::move(content)) {}
        std::expected<std::string, IoError> read(std::size_t most) override {
            if (const Fault* f = disk.fault(Step::Read)) return std::unexpected(os(f->code));
            if (auto it = disk.find_id(content.id); it != disk.files.end()) content = it->second;
            return content.bytes.substr(0, most);
        }
        StepOutcome rename_to(const std::string& target) override {
            if (const Fault* f = disk.fault(Step::Move)) return std::unexpected(os(f->code));
            auto it = disk.find_id(entry.id);
            if (it == disk.files.end()) return std::unexpected(os(2));
            disk.rename(it, target);
            return {};
        }
        StepOutcome mark_for_deletion() override {
            if (const Fault* f = disk.fault(Step::Remove)) return std::unexpected(os(f->code));
            auto it = disk.find_id(entry.id);
            if (it == disk.files.end()) return std::unexpected(os(2));
            disk.files.erase(it);
            return {};
        }
        bool is_at(const std::string& path) override {
            auto it = disk.files.find(path);
            return it != disk.files.end() && it->second.id == entry.id;
        }
        std::expected<std::vector<ObjectSecurity>, IoError> security() override {
            if (const Fault* f = disk.fault(Step::Security)) return std::unexpected(os(f->code));
            if (auto it = disk.find_id(entry.id); it != disk.files.end()) entry = it->second;
            return entry.security;
        }
        FakeFolder& disk;
        FakeFile entry;
        FakeFile content;
    };

    int ids_ = 0;
};

}  // namespace varnelo::test
