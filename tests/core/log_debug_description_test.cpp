// The text of an error, and the debug descriptions of a step's outcome, an
// error and a started program: what the log's records show.
#include "log/debug_description.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/started_process.hpp"

namespace varnelo {
namespace {

const IoError ACCESS_DENIED = IoError::os(5, "Access denied.");
const IoError WRITE_ZERO = IoError::fixed(ErrorKind::WriteZero, "failed to write whole buffer");

TEST(LogDebugDescription, ErrorText) {
    EXPECT_EQ(error_text(ACCESS_DENIED), "Access denied. (os error 5)");
    EXPECT_EQ(error_text(IoError::fixed(ErrorKind::NotFound, "program not found")),
              "program not found");
}

TEST(LogDebugDescription, Success) {
    EXPECT_EQ(debug_description(StepOutcome{}), "Ok(\n    (),\n)");
}

TEST(LogDebugDescription, ErrorsOnTheirOwn) {
    EXPECT_EQ(
        debug_description(ACCESS_DENIED),
        "Os {\n    code: 5,\n    kind: PermissionDenied,\n    message: \"Access denied.\",\n}");
    EXPECT_EQ(debug_description(WRITE_ZERO),
              "Error {\n    kind: WriteZero,\n    message: \"failed to write whole buffer\",\n}");
}

TEST(LogDebugDescription, FailedStepNestsTheError) {
    // The folder-creation example: seven lines, the error indented and followed by a comma.
    EXPECT_EQ(debug_description(StepOutcome{std::unexpected(ACCESS_DENIED)}),
              "Err(\n"
              "    Os {\n"
              "        code: 5,\n"
              "        kind: PermissionDenied,\n"
              "        message: \"Access denied.\",\n"
              "    },\n"
              ")");
    EXPECT_EQ(debug_description(StepOutcome{std::unexpected(WRITE_ZERO)}),
              "Err(\n"
              "    Error {\n"
              "        kind: WriteZero,\n"
              "        message: \"failed to write whole buffer\",\n"
              "    },\n"
              ")");
}

TEST(LogDebugDescription, MessageQuoting) {
    IoError e = IoError::os(1, "a \"b\" \\ c\td\r\nДоступ");
    EXPECT_EQ(debug_description(e),
              "Os {\n    code: 1,\n    kind: Other,\n"
              "    message: \"a \\\"b\\\" \\\\ c\\td\\r\\nДоступ\",\n}");
    // Other control characters, DEL among them, as \u{...} with the fewest hex digits.
    using namespace std::string_literals;
    EXPECT_EQ(debug_description(IoError::fixed(ErrorKind::Other, "\x01|\x0b|\x1b|\x1f|\x7f|\0"s)),
              "Error {\n    kind: Other,\n"
              "    message: \"\\u{1}|\\u{b}|\\u{1b}|\\u{1f}|\\u{7f}|\\0\",\n}");
}

TEST(LogDebugDescription, StartedProcess) {
    EXPECT_EQ(debug_description(StartedProcess{}), test::STARTED_PROCESS);
}

}  // namespace
}  // namespace varnelo
