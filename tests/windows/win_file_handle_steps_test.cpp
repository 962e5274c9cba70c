// The steps the store takes on a file through its handle: the new file's
// rename that replaces nothing, and the deletion that removes a name at once
// where the system offers it, else when the last handle closes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "log/debug_description.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "win/file_delete.hpp"
#include "win/file_write.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

using test::path_exists;
using test::read_file;
using test::write_file;

class WinFileHandleSteps : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::fresh_temp_dir(L"handle-steps"); }
    std::wstring at(const wchar_t* name) const { return dir_ + L"\\" + name; }
    std::wstring dir_;
};

TEST_F(WinFileHandleSteps, TheNewFileTakesAFreeNameAndReplacesNothing) {
    const std::wstring target = at(L"config.yml");
    const std::wstring fresh = at(L"config.yml.new");
    {
        std::expected<win::FileForWriting, IoError> file =
            win::FileForWriting::create_new(win::from_wide(fresh));
        ASSERT_TRUE(file.has_value()) << error_text(file.error());
        ASSERT_EQ(file->write_once("whole\n"), std::size_t(6));
        EXPECT_TRUE(file->flush().has_value());
        EXPECT_TRUE(file->rename_without_replacing(win::from_wide(target)).has_value());
    }
    EXPECT_EQ(read_file(target), "whole\n");
    EXPECT_FALSE(path_exists(fresh));

    // A file there already (another run's, the user's save) stays; the new
    // one keeps its own name until it is deleted through its handle.
    {
        std::expected<win::FileForWriting, IoError> file =
            win::FileForWriting::create_new(win::from_wide(fresh));
        ASSERT_TRUE(file.has_value()) << error_text(file.error());
        ASSERT_EQ(file->write_once("other\n"), std::size_t(6));
        StepOutcome renamed = file->rename_without_replacing(win::from_wide(target));
        ASSERT_FALSE(renamed.has_value());
        EXPECT_EQ(renamed.error().code, std::optional<std::uint32_t>(ERROR_ALREADY_EXISTS));
        EXPECT_EQ(renamed.error().kind, ErrorKind::AlreadyExists);
        EXPECT_TRUE(path_exists(fresh));
        EXPECT_TRUE(file->mark_for_deletion().has_value());
    }
    EXPECT_EQ(read_file(target), "whole\n");
    EXPECT_FALSE(path_exists(fresh));
}

TEST_F(WinFileHandleSteps, ADeletionWhileAnotherProgramHoldsTheFile) {
    const std::wstring path = at(L"held.yml");
    for (DWORD attributes : {DWORD(FILE_ATTRIBUTE_NORMAL), DWORD(FILE_ATTRIBUTE_READONLY)}) {
        SCOPED_TRACE(attributes);
        write_file(path, "x\n");
        SetFileAttributesW(path.c_str(), attributes);
        // An antivirus scan or a backup agent: open, sharing deletion.
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        StepOutcome deleted = win::delete_file(win::from_wide(path));
        EXPECT_TRUE(deleted.has_value()) << error_text(deleted.error());
        // Wine has only the older deletion: the name stays until the holder
        // closes the file. Windows 10 1809 and later on NTFS remove it at once.
        if (test::running_under_wine()) {
            EXPECT_TRUE(path_exists(path));
        }
        CloseHandle(held);
        EXPECT_FALSE(path_exists(path));
    }
}

// The read-only flag belongs to the file, not to one of its names: deleting
// one name of a read-only file that has others (hard links) leaves the file
// under those names read-only, whichever deletion the system offers.
TEST_F(WinFileHandleSteps, DeletingOneNameOfAReadOnlyFileLeavesItsOtherNamesReadOnly) {
    const std::wstring kept = at(L"kept.yml");
    const std::wstring other = at(L"other.yml");
    write_file(kept, "x\n");
    ASSERT_TRUE(CreateHardLinkW(other.c_str(), kept.c_str(), nullptr)) << GetLastError();
    ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    StepOutcome deleted = win::delete_file(win::from_wide(other));
    ASSERT_TRUE(deleted.has_value()) << error_text(deleted.error());
    EXPECT_FALSE(path_exists(other));
    EXPECT_EQ(read_file(kept), "x\n");
    const DWORD attributes = GetFileAttributesW(kept.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY) << "the other name lost its read-only flag";
    SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A deletion the system refuses for another reason than the flag (the file
// is mapped into memory) is reported, and leaves the file as it was, its
// read-only flag included.
TEST_F(WinFileHandleSteps, ARefusedDeletionLeavesTheFileAsItWas) {
    const std::wstring path = at(L"mapped.yml");
    for (DWORD attributes : {DWORD(FILE_ATTRIBUTE_NORMAL), DWORD(FILE_ATTRIBUTE_READONLY)}) {
        SCOPED_TRACE(attributes);
        write_file(path, "mapped\n");
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        ASSERT_NE(mapping, nullptr) << GetLastError();
        void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        ASSERT_NE(view, nullptr) << GetLastError();
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
        StepOutcome deleted = win::delete_file(win::from_wide(path));
        const DWORD after = GetFileAttributesW(path.c_str());
        UnmapViewOfFile(view);
        CloseHandle(mapping);
        CloseHandle(file);
        // Wine refuses it, as the older deletion does; the documentation
        // does not say whether the newer one may take a mapped file's name.
        if (!test::running_under_wine() && deleted) {
            EXPECT_FALSE(path_exists(path));
            continue;
        }
        ASSERT_FALSE(deleted.has_value());
        EXPECT_EQ(deleted.error().code, std::optional<std::uint32_t>(ERROR_ACCESS_DENIED));
        ASSERT_NE(after, INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(after & FILE_ATTRIBUTE_READONLY, attributes & FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(read_file(path), "mapped\n");
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
}

}  // namespace
}  // namespace varnelo
