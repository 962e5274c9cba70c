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
    };
    for (auto [code, kind] : cases) EXPECT_EQ(IoError::os(code, "m").kind, kind) << code;
    // The names debug descriptions show, one per category.
    EXPECT_EQ(kind_name(ErrorKind::PermissionDenied), "PermissionDenied");
    EXPECT_EQ(kind_name(ErrorKind::WriteZero), "WriteZero");
    EXPECT_EQ(kind_name(ErrorKind::Other), "Other");
}

}  // namespace
}  // namespace varnelo
