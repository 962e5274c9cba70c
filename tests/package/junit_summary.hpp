#pragma once
// What a GoogleTest JUnit XML file says about one test program's run: the
// counts, the tests that failed and the tests that were skipped, with why.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnelo::package {

struct SkippedTest {
    std::string name;    ///< Suite.Test
    std::string reason;  ///< the message given to GTEST_SKIP
};

struct JunitSummary {
    int tests = 0;
    int failures = 0;
    int errors = 0;
    int disabled = 0;
    std::vector<std::string> failed;  ///< Suite.Test of each failed test
    std::vector<SkippedTest> skipped;

    int passed() const {
        return tests - failures - errors - disabled - static_cast<int>(skipped.size());
    }
};

/// Reads the report GoogleTest writes with --gtest_output=xml:; nothing when
/// the text holds no <testsuites> element (a program that died before the end).
std::optional<JunitSummary> read_junit(std::string_view xml);

}  // namespace varnelo::package
