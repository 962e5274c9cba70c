// A path holding a NUL never reaches the system, which would read it only up
// to the NUL and so act on another file: every Win32 function that takes a
// path refuses it as unusable input, and the file the cut path names stays.
#include <gtest/gtest.h>

#include <string>

#include "support/files.hpp"
#include "win/file_attributes.hpp"
#include "win/file_delete.hpp"
#include "win/file_write.hpp"
#include "win/folder_create.hpp"
#include "win/opened_file.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

TEST(WinSystemPath, EveryPathFunctionRefusesANul) {
    const std::wstring dir = test::fresh_temp_dir(L"system-path");
    const std::wstring victim = dir + L"\\victim.yml";
    const std::string cut = win::from_wide(victim) + std::string("\0.bak", 5);
    const IoError refused =
        IoError::fixed(ErrorKind::InvalidInput, "nul byte found in provided data");
    test::write_file(victim, "keep me\n");

    EXPECT_EQ(win::path_attributes(cut),
              (std::expected<std::uint32_t, IoError>(std::unexpected(refused))));
    EXPECT_FALSE(win::is_file(cut));
    EXPECT_EQ(win::create_folder_and_parents(cut), StepOutcome(std::unexpected(refused)));
    EXPECT_EQ(win::delete_file(cut), StepOutcome(std::unexpected(refused)));
    std::expected<win::FileForWriting, IoError> created = win::FileForWriting::create_new(cut);
    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error(), refused);
    std::expected<win::OpenedFile, IoError> opened = win::OpenedFile::open_for_reading(cut);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error(), refused);

    {
        // Through a file opened the right way, a NUL in the target is refused too.
        std::expected<win::OpenedFile, IoError> real =
            win::OpenedFile::open_for_reading(win::from_wide(victim));
        ASSERT_TRUE(real.has_value());
        EXPECT_EQ(real->rename_to(cut), StepOutcome(std::unexpected(refused)));
        EXPECT_FALSE(real->is_at(cut));
    }

    EXPECT_EQ(test::read_file(victim), "keep me\n");
}

}  // namespace
}  // namespace varnelo
