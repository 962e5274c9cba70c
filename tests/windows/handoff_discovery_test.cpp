// Discovery against real folders: files with times the test sets, subfolders,
// other extensions, relative and separator-ended output paths.
#include <gtest/gtest.h>
#include <windows.h>

#include "handoff/discovery_win.hpp"
#include "log/log_sink.hpp"
#include "support/files.hpp"
#include "support/log_capture.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

using test::fresh_dir_of_this_test;
using test::fresh_temp_dir;
using test::set_write_time;
using test::write_file;

using test::Collect;
using test::Record;

const std::vector<std::string> DEFAULT_EXTENSIONS = {"nc", "eia", "mpf", "spf", "tap", "pbg", "h"};
const Record NO_FOLDER{LogLevel::Warn, "Директория не найдена."};
const Record NO_LISTING{LogLevel::Warn, "Файлов не найдено."};
const Record NOTHING_SUITABLE{LogLevel::Warn, "Подходящих УП не найдено."};

Record chosen(const std::string& quoted) {
    return {LogLevel::Info, "Последний файл УП: " + quoted};
}

// A file with the given last-write time (100 ns units since 1601).
void file_at(const std::wstring& path, long long ticks) {
    write_file(path, "G0 X0\n");
    set_write_time(path, ticks);
}

constexpr long long T0 = 133000000000000000LL;  // a day in 2022
constexpr long long HOUR = 36000000000LL;

class HandoffDiscovery : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fresh_dir_of_this_test(L"handoff-");
        folder_ = win::from_wide(dir_);
    }
    std::wstring dir_;
    std::string folder_;
};

TEST_F(HandoffDiscovery, NoFolder) {
    file_at(dir_ + L"\\a-file.nc", T0);
    const std::string cases[] = {
        folder_ + "\\missing",
        "",
        folder_ + "\\a-file.nc",  // a file is no folder
        folder_ + "\\missing\\",
        folder_ + "\\a-file.nc\\",
        // The system would read this up to the NUL and list the folder itself.
        folder_ + std::string("\0x", 2),
    };
    for (const std::string& output_path : cases) {
        EXPECT_EQ(scan_output_folder(output_path, DEFAULT_EXTENSIONS),
                  ScanOutcome{FolderNotFound{}})
            << output_path;
        Collect log;
        EXPECT_EQ(find_latest_nc_program(output_path, DEFAULT_EXTENSIONS), std::nullopt);
        EXPECT_EQ(log.records, std::vector<Record>{NO_FOLDER}) << output_path;
    }
}

TEST_F(HandoffDiscovery, ListingRefused) {
    // The folder check resolves the path the way every Win32 call does, and
    // that drops trailing spaces of the last component; the listing pattern
    // keeps them inside the path ("dir \*"), which names nothing. So the
    // folder is found and its listing cannot be opened (path not found).
    file_at(dir_ + L"\\p.nc", T0);
    std::string output_path = folder_ + " ";
    EXPECT_EQ(scan_output_folder(output_path, DEFAULT_EXTENSIONS), ScanOutcome{ListingFailed{}});
    Collect log;
    EXPECT_EQ(find_latest_nc_program(output_path, DEFAULT_EXTENSIONS), std::nullopt);
    EXPECT_EQ(log.records, std::vector<Record>{NO_LISTING});
}

TEST_F(HandoffDiscovery, NothingSuitable) {
    struct Case {
        const wchar_t* name;
        std::vector<std::wstring> folders;
        std::vector<std::wstring> files;
        std::vector<std::string> extensions;
    };
    const Case cases[] = {
        {L"empty", {}, {}, DEFAULT_EXTENSIONS},
        // Subfolders never count, even one named like a program, nor what they hold.
        {L"folders",
         {L"old.nc", L"sub"},
         {L"old.nc\\inner.nc", L"sub\\deep.nc"},
         DEFAULT_EXTENSIONS},
        {L"other",
         {},
         {L"PART", L".nc", L"PART.NC.bak", L"notes.txt", L"PART."},
         DEFAULT_EXTENSIONS},
        // Entries with capitals or a dot never match.
        {L"entries", {}, {L"part.nc", L"PART.NC"}, {"NC", ".nc"}},
    };
    for (const Case& c : cases) {
        std::wstring dir = dir_ + L"\\" + c.name;
        CreateDirectoryW(dir.c_str(), nullptr);
        for (const std::wstring& f : c.folders)
            CreateDirectoryW((dir + L"\\" + f).c_str(), nullptr);
        long long t = T0;
        for (const std::wstring& f : c.files) file_at(dir + L"\\" + f, t += HOUR);
        std::string output_path = win::from_wide(dir);
        EXPECT_EQ(scan_output_folder(output_path, c.extensions), ScanOutcome{Candidates{}})
            << output_path;
        Collect log;
        EXPECT_EQ(find_latest_nc_program(output_path, c.extensions), std::nullopt);
        EXPECT_EQ(log.records, std::vector<Record>{NOTHING_SUITABLE}) << output_path;
    }
}

TEST_F(HandoffDiscovery, NewestAcceptedFileWins) {
    file_at(dir_ + L"\\old.nc", T0);
    file_at(dir_ + L"\\Part.Nc", T0 + 2 * HOUR);
    file_at(dir_ + L"\\PART.MPF", T0 + 1 * HOUR);
    file_at(dir_ + L"\\newer.txt", T0 + 5 * HOUR);  // newer, but not a program
    file_at(dir_ + L"\\newer", T0 + 5 * HOUR);
    CreateDirectoryW((dir_ + L"\\dir.nc").c_str(), nullptr);
    set_write_time(dir_ + L"\\dir.nc", T0 + 6 * HOUR);    // a newer folder with an accepted name
    file_at(dir_ + L"\\dir.nc\\deep.nc", T0 + 7 * HOUR);  // never looked at

    ScanOutcome outcome = scan_output_folder(folder_, DEFAULT_EXTENSIONS);
    ASSERT_TRUE(std::holds_alternative<Candidates>(outcome));
    std::vector<std::string> names;
    for (const NcCandidate& c : std::get<Candidates>(outcome).list) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PART.MPF", "Part.Nc", "old.nc"}));

    Collect log;
    std::optional<NcCandidate> found = find_latest_nc_program(folder_, DEFAULT_EXTENSIONS);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, "Part.Nc");
    EXPECT_EQ(found->path, folder_ + "\\Part.Nc");
    EXPECT_EQ(found->modified, T0 + 2 * HOUR);  // the time the listing carried
    EXPECT_EQ(log.records, std::vector<Record>{chosen("\"Part.Nc\"")});
}

TEST_F(HandoffDiscovery, HiddenFilesAndShownNames) {
    struct Case {
        std::wstring name;
        std::string quoted;
    };
    const Case cases[] = {
        {L"ДЕТАЛЬ 1.NC", "\"ДЕТАЛЬ 1.NC\""},
        {L"it's a part.eia", "\"it's a part.eia\""},
        {L"e\u0301t\u00e9.tap", "\"e\\u{301}t\u00e9.tap\""},
    };
    for (const Case& c : cases) {
        std::wstring dir = fresh_temp_dir(L"handoff-shown");
        file_at(dir + L"\\older.nc", T0);
        std::wstring path = dir + L"\\" + c.name;
        file_at(path, T0 + HOUR);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        Collect log;
        std::optional<NcCandidate> found =
            find_latest_nc_program(win::from_wide(dir), DEFAULT_EXTENSIONS);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(found.has_value()) << c.quoted;
        EXPECT_EQ(found->path, win::from_wide(path));
        EXPECT_EQ(log.records, std::vector<Record>{chosen(c.quoted)});
    }
}

TEST_F(HandoffDiscovery, EqualTimesTheLaterListedWins) {
    for (const wchar_t* name : {L"a.nc", L"b.nc", L"c.nc", L"d.nc"})
        file_at(dir_ + L"\\" + name, T0);
    file_at(dir_ + L"\\older.nc", T0 - HOUR);
    ScanOutcome outcome = scan_output_folder(folder_, {"nc"});
    ASSERT_TRUE(std::holds_alternative<Candidates>(outcome));
    const std::vector<NcCandidate>& list = std::get<Candidates>(outcome).list;
    ASSERT_EQ(list.size(), 5u);
    // Whatever order the listing gave, the last of the tied ones is chosen.
    const NcCandidate* last_tied = nullptr;
    for (const NcCandidate& c : list)
        if (c.modified == T0) last_tied = &c;
    ASSERT_NE(last_tied, nullptr);
    EXPECT_EQ(find_latest_nc_program(folder_, {"nc"}), *last_tied);
}

TEST_F(HandoffDiscovery, SeparatorsOfTheOutputPath) {
    file_at(dir_ + L"\\p.nc", T0);
    struct Case {
        std::string output_path;
        std::string path;
    };
    const Case cases[] = {
        {folder_, folder_ + "\\p.nc"},
        {folder_ + "\\", folder_ + "\\p.nc"},
        {folder_ + "/", folder_ + "/p.nc"},
    };
    for (const Case& c : cases) {
        std::optional<NcCandidate> found = find_latest_nc_program(c.output_path, {"nc"});
        ASSERT_TRUE(found.has_value()) << c.output_path;
        EXPECT_EQ(found->path, c.path);
        EXPECT_TRUE(test::path_exists(win::to_wide(found->path))) << found->path;
    }
}

TEST_F(HandoffDiscovery, RelativeOutputPathStaysRelative) {
    file_at(dir_ + L"\\NC_OUT\\p.nc", T0);
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryW(dir_.c_str()));
    std::optional<NcCandidate> found = find_latest_nc_program("NC_OUT", {"nc"});
    std::optional<NcCandidate> dotted = find_latest_nc_program(".\\NC_OUT\\", {"nc"});
    bool resolves = found && test::path_exists(win::to_wide(found->path));
    SetCurrentDirectoryW(saved);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, "NC_OUT\\p.nc");
    EXPECT_TRUE(resolves);
    ASSERT_TRUE(dotted.has_value());
    EXPECT_EQ(dotted->path, ".\\NC_OUT\\p.nc");
}

}  // namespace
}  // namespace varnelo
