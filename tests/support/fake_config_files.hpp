#pragma once
// A scripted configuration folder for the store's tests: the files it holds
// in memory, and any file-system step made to fail on a chosen call.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/store.hpp"
#include "config/trust.hpp"

namespace varnelo::test {

/// The configuration folder the fake holds.
inline const std::string CONFIG_FOLDER = "C:\\ProgramData\\brenwick\\Varnelo";
inline const std::string PARENT = "C:\\ProgramData\\brenwick";

// Who the fake machine knows: the user who runs the tool and another one.
inline const std::string ME = "S-1-5-21-1-1-1-1001";
inline const std::string ALICE = "S-1-5-21-1-1-1-1002";

// What a file or folder of the running user's own carries: SYSTEM, the
// user, Everyone, by the SIDs Windows gives them.
inline ObjectSecurity mine() {
    return {ME,
            true,
            {{ACE_ALLOWED, 0, 0x1f01ff, "S-1-5-18"},
             {ACE_ALLOWED, 0, 0x1f01ff, ME},
             {ACE_ALLOWED, 0, 0x1200a9, "S-1-1-0"}}};
}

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
        folder_exists = parent_exists = true;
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
        return std::make_unique<Reader>(*this, f.id);
    }
    StepOutcome delete_file(const std::string& path) override {
        if (const Fault* f = fault(Step::Delete)) return std::unexpected(os(f->code));
        if (folders.count(path)) return std::unexpected(os(5));  // no file to delete
        if (!files.erase(path)) return std::unexpected(os(2));
        return {};
    }
    std::string unique_tag() override { return tag; }
    std::string current_folder() override { return CONFIG_FOLDER; }
    std::expected<std::vector<ObjectSecurity>, IoError> folder_security(
        const std::string& path) override {
        if (!path_exists(path) && !(path == PARENT && parent_exists)) return std::unexpected(os(3));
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
    bool parent_exists = true;
    std::map<std::string, std::vector<ObjectSecurity>> folder_security_of;  // else mine()
    std::map<std::string, std::uint32_t> folder_refusal;  // its security cannot be read: why

private:
    std::map<std::string, FakeFile>::iterator find_id(int id) {
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it->second.id == id) return it;
        return files.end();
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
            auto it = disk.find_id(id);
            FakeFile moved = it->second;
            disk.files.erase(it);
            disk.files[target] = moved;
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
        Reader(FakeFolder& d, int id) : disk(d), id(id) {}
        std::expected<std::string, IoError> read(std::size_t most) override {
            if (const Fault* f = disk.fault(Step::Read)) return std::unexpected(os(f->code));
            auto it = disk.find_id(id);
            if (it == disk.files.end()) return std::string();
            // A link is read through: its content is the file it leads to.
            if (it->second.link_to) return disk.files[*it->second.link_to].bytes.substr(0, most);
            return it->second.bytes.substr(0, most);
        }
        StepOutcome rename_to(const std::string& target) override {
            if (const Fault* f = disk.fault(Step::Move)) return std::unexpected(os(f->code));
            auto it = disk.find_id(id);
            if (it == disk.files.end()) return std::unexpected(os(2));
            FakeFile moved = it->second;
            disk.files.erase(it);
            disk.files[target] = moved;
            return {};
        }
        StepOutcome mark_for_deletion() override {
            if (const Fault* f = disk.fault(Step::Remove)) return std::unexpected(os(f->code));
            auto it = disk.find_id(id);
            if (it == disk.files.end()) return std::unexpected(os(2));
            disk.files.erase(it);
            return {};
        }
        bool is_at(const std::string& path) override {
            auto it = disk.files.find(path);
            return it != disk.files.end() && it->second.id == id;
        }
        std::expected<std::vector<ObjectSecurity>, IoError> security() override {
            if (const Fault* f = disk.fault(Step::Security)) return std::unexpected(os(f->code));
            auto it = disk.find_id(id);
            if (it == disk.files.end()) return std::unexpected(os(2));
            return it->second.security;
        }
        FakeFolder& disk;
        int id;
    };

    int ids_ = 0;
};

}  // namespace varnelo::test
