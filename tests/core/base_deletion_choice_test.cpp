// Which refusal of the deletion that removes a name at once leads to the
// older deletion, and which is reported as it is.
#include "base/deletion_choice.hpp"

#include <gtest/gtest.h>

#include "base/os_codes.hpp"

namespace varnelo {
namespace {

TEST(BaseDeletionChoice, OnlyADeletionNotOfferedHereFallsBack) {
    struct Row {
        const char* why;
        std::uint32_t code;
        bool older;
    };
    const Row rows[] = {
        // Not offered: Windows 7 to 10 1803 (an unknown class or flag), and
        // file systems without it.
        {"unknown information class or flag", WIN_INVALID_PARAMETER, true},
        {"the file system does not support it", WIN_NOT_SUPPORTED, true},
        {"the file system does not implement the request", WIN_INVALID_FUNCTION, true},
        // A refusal of this very file: the older deletion would change
        // nothing, or would leave the name behind; it is reported.
        {"no right to delete it", WIN_ACCESS_DENIED, false},
        {"held by a program that forbids deleting it", WIN_SHARING_VIOLATION, false},
        {"gone meanwhile", WIN_FILE_NOT_FOUND, false},
        {"a folder with something in it", WIN_DIR_NOT_EMPTY, false},
        {"a write-protected disk", WIN_WRITE_PROTECT, false},
        {"no error code at all", 0, false},
    };
    for (const Row& r : rows) EXPECT_EQ(use_older_deletion(r.code), r.older) << r.why;
}

}  // namespace
}  // namespace varnelo
