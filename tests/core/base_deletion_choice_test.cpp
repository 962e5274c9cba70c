// Which refusal of the deletion that removes a name at once leads to the
// older deletion, and which is reported as it is.
#include "base/deletion_choice.hpp"

#include <gtest/gtest.h>

namespace varnelo {
namespace {

// Codes by the numbers Windows gives them, so the table also holds the
// constants the code names them by.
TEST(BaseDeletionChoice, OnlyADeletionNotOfferedHereFallsBack) {
    struct Row {
        const char* why;
        std::uint32_t code;
        bool older;
    };
    const Row rows[] = {
        // Not offered: Windows 7 to 10 1803 (an unknown class or flag), and
        // file systems without it.
        {"unknown information class or flag", 87, true},              // ERROR_INVALID_PARAMETER
        {"the file system does not support it", 50, true},            // ERROR_NOT_SUPPORTED
        {"the file system does not implement the request", 1, true},  // ERROR_INVALID_FUNCTION
        // A refusal of this very file: the older deletion would change
        // nothing, or would leave the name behind; it is reported.
        {"no right to delete it", 5, false},                        // ERROR_ACCESS_DENIED
        {"held by a program that forbids deleting it", 32, false},  // ERROR_SHARING_VIOLATION
        {"gone meanwhile", 2, false},                               // ERROR_FILE_NOT_FOUND
        {"a folder with something in it", 145, false},              // ERROR_DIR_NOT_EMPTY
        {"a write-protected disk", 19, false},                      // ERROR_WRITE_PROTECT
        {"no error code at all", 0, false},
    };
    for (const Row& r : rows) EXPECT_EQ(use_older_deletion(r.code), r.older) << r.why;
}

}  // namespace
}  // namespace varnelo
