// Operating-system errors as the debug records show them, from real failures.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "log/debug_description.hpp"
#include "support/files.hpp"
#include "win/os_error.hpp"

namespace varnelo::test {
namespace {

TEST(WinOsError, MissingFileGivesCodeTwoAndTheSystemMessage) {
    std::wstring missing = fresh_temp_dir(L"log-os-error") + L"\\missing.nc";
    HANDLE f = CreateFileW(missing.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_EQ(f, INVALID_HANDLE_VALUE);
    IoError e = win::last_os_error();

    std::string message = win::system_message(2);
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.rfind("OS Error", 0), std::string::npos) << message;
    for (char end : {' ', '\r', '\n'}) EXPECT_NE(message.back(), end);

    EXPECT_EQ(e.code, 2u);
    EXPECT_EQ(e.kind, ErrorKind::NotFound);
    EXPECT_EQ(e.message, message);
    EXPECT_EQ(error_text(e), message + " (os error 2)");
    EXPECT_EQ(debug_description(e),
              "Os {\n    code: 2,\n    kind: NotFound,\n    message: \"" + message + "\",\n}");
}

TEST(WinOsError, RefusedAccessIsPermissionDenied) {
    // Opening a folder as a file is refused with error 5.
    std::wstring dir = fresh_temp_dir(L"log-os-error-dir");
    HANDLE f = CreateFileW(dir.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_EQ(f, INVALID_HANDLE_VALUE);
    IoError e = win::last_os_error();
    EXPECT_EQ(e.code, 5u);
    EXPECT_EQ(e.kind, ErrorKind::PermissionDenied);
    EXPECT_EQ(error_text(e), win::system_message(5) + " (os error 5)");
}

TEST(WinOsError, CodeWithoutSystemMessage) {
    // Codes with the customer bit set belong to no system message table.
    for (std::uint32_t code : {0x20001234u, 0x2000FFFFu}) {
        std::string text = win::system_message(code);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(
            text, m, std::regex(R"(OS Error (\d+) \(FormatMessageW\(\) returned error (\d+)\))")))
            << text;
        EXPECT_EQ(m[1].str(), std::to_string(code));
        EXPECT_NE(m[2].str(), "0");

        // The description still has its five lines, the message line holding that text.
        EXPECT_EQ(debug_description(win::os_error(code)),
                  "Os {\n    code: " + std::to_string(code) +
                      ",\n    kind: Other,\n    message: \"" + text + "\",\n}");
    }
}

}  // namespace
}  // namespace varnelo::test
