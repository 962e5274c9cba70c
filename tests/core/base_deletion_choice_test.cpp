// Which refusal of the newer deletion leads to the older deletion, and which
// is reported as it is.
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
        bool read_only;
        bool older;
    };
    const Row rows[] = {
        // Not offered: Windows 7 to 10 1511 (an unknown class), 1607 to 1803
        // if they refuse the unknown flag, and file systems without it.
        {"unknown information class or flag", 87, false, true},  // ERROR_INVALID_PARAMETER
        {"unknown information class or flag, read-only", 87, true, true},
        {"the file system does not support it", 50, false, true},  // ERROR_NOT_SUPPORTED
        {"the file system does not implement the request", 1, false,
         true},  // ERROR_INVALID_FUNCTION
        // Windows 10 1607 to 1803 passing over the unknown flag: a read-only
        // file is denied, and the older deletion clears the flag.
        {"a read-only file denied", 5, true, true},  // ERROR_ACCESS_DENIED
        // A refusal of this very file: the older deletion would change
        // nothing, or would leave the name behind; it is reported.
        {"no right to delete it, or mapped into memory", 5, false, false},
        {"held by a program that forbids deleting it", 32, false,
         false},  // ERROR_SHARING_VIOLATION
        {"held so, and read-only", 32, true, false},
        {"gone meanwhile", 2, false, false},                   // ERROR_FILE_NOT_FOUND
        {"a folder with something in it", 145, false, false},  // ERROR_DIR_NOT_EMPTY
        {"a write-protected disk", 19, true, false},           // ERROR_WRITE_PROTECT
        {"no error code at all", 0, true, false},
    };
    for (const Row& r : rows) EXPECT_EQ(use_older_deletion(r.code, r.read_only), r.older) << r.why;
}

}  // namespace
}  // namespace varnelo
