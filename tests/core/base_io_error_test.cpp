// System error codes by category, and the names of the categories.
#include "base/io_error.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace varnelo {
namespace {

TEST(BaseIoError, CategoriesOfCommonCodes) {
    const std::pair<std::uint32_t, ErrorKind> cases[] = {
        {2, ErrorKind::NotFound},
        {3, ErrorKind::NotFound},
        {5, ErrorKind::PermissionDenied},
        {32, ErrorKind::ResourceBusy},
        {183, ErrorKind::AlreadyExists},
        {123, ErrorKind::InvalidFilename},
        {145, ErrorKind::DirectoryNotEmpty},
        {112, ErrorKind::StorageFull},
        {193, ErrorKind::InvalidExecutable},
        {995, ErrorKind::Interrupted},
        {317, ErrorKind::Other},
        // every other code with a category, by the number Windows gives it
        {15, ErrorKind::NotFound},            // invalid drive
        {53, ErrorKind::NotFound},            // network path not found
        {67, ErrorKind::NotFound},            // network name not found
        {1920, ErrorKind::PermissionDenied},  // the file cannot be accessed
        {19, ErrorKind::ReadOnlyFilesystem},  // write-protected medium
        {33, ErrorKind::ResourceBusy},        // lock violation
        {80, ErrorKind::AlreadyExists},       // file exists
        {87, ErrorKind::InvalidInput},        // invalid parameter
        {161, ErrorKind::InvalidFilename},    // bad path name
        {206, ErrorKind::InvalidFilename},    // name too long
        {267, ErrorKind::NotADirectory},
        {39, ErrorKind::StorageFull},         // handle disk full
        {8, ErrorKind::OutOfMemory},          // not enough memory
        {14, ErrorKind::OutOfMemory},         // out of memory
        {11, ErrorKind::InvalidExecutable},   // bad format
        {191, ErrorKind::InvalidExecutable},  // invalid exe signature
        {216, ErrorKind::InvalidExecutable},  // machine type mismatch
        {109, ErrorKind::BrokenPipe},
        {232, ErrorKind::BrokenPipe},  // no data: the pipe is being closed
        {258, ErrorKind::TimedOut},    // a wait's timeout
        {1460, ErrorKind::TimedOut},
        {1921, ErrorKind::FilesystemLoop},  // a link that cannot be resolved
        // codes the tool names only to choose what to do next
        {1, ErrorKind::Other},   // invalid function
        {50, ErrorKind::Other},  // not supported
    };
    for (auto [code, kind] : cases) EXPECT_EQ(IoError::os(code, "m").kind, kind) << code;
    // The names debug descriptions show, one per category.
    EXPECT_EQ(kind_name(ErrorKind::PermissionDenied), "PermissionDenied");
    EXPECT_EQ(kind_name(ErrorKind::WriteZero), "WriteZero");
    EXPECT_EQ(kind_name(ErrorKind::Other), "Other");
}

}  // namespace
}  // namespace varnelo
