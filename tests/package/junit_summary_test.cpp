// The runner's reading of GoogleTest's JUnit XML, on reports shaped like the
// ones GoogleTest 1.12 writes.
#include "junit_summary.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varnelo::package {
namespace {

const std::string REPORT = R"(<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="5" failures="1" disabled="0" errors="0" time="2.4" name="AllTests">
  <testsuite name="Run" tests="3" failures="1" disabled="0" skipped="1" errors="0">
    <testcase name="Passes" file="a.cpp" line="1" status="run" result="completed" time="0.1" classname="Run" />
    <testcase name="Fails" file="a.cpp" line="2" status="run" result="completed" time="0.1" classname="Run">
      <failure message="a.cpp:3&#x0A;Expected equality" type=""><![CDATA[a.cpp:3
Expected equality]]></failure>
      <failure message="a.cpp:4&#x0A;again" type=""><![CDATA[a.cpp:4]]></failure>
    </testcase>
    <testcase name="Skips" file="a.cpp" line="5" status="run" result="skipped" time="0" classname="Run">
      <skipped message="C:\t\a.cpp:6&#x0A;Wine only: &quot;USER&quot; &amp; &lt;login&gt;"><![CDATA[x]]></skipped>
    </testcase>
  </testsuite>
  <testsuite name="Other" tests="2" failures="0" disabled="0" skipped="0" errors="0">
    <testcase name="One" status="run" result="completed" classname="Other" />
    <testcase name="Two" status="run" result="completed" classname="Other" />
  </testsuite>
</testsuites>
)";

TEST(JunitSummary, CountsFailuresAndSkipsWithTheirReasons) {
    std::optional<JunitSummary> s = read_junit(REPORT);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->tests, 5);
    EXPECT_EQ(s->failures, 1);
    EXPECT_EQ(s->passed(), 3);
    EXPECT_EQ(s->failed, std::vector<std::string>{"Run.Fails"});  // once, for two failures
    ASSERT_EQ(s->skipped.size(), 1u);
    EXPECT_EQ(s->skipped[0].name, "Run.Skips");
    EXPECT_EQ(s->skipped[0].reason, "Wine only: \"USER\" & <login>");
}

TEST(JunitSummary, AReportCutShortIsNoReport) {
    for (const std::string& text :
         {std::string(), std::string("<?xml version=\"1.0\"?>\n"), std::string("<testsuit")}) {
        EXPECT_FALSE(read_junit(text).has_value()) << text;
    }
    // The root alone still counts: a program with no tests at all.
    std::optional<JunitSummary> empty = read_junit(
        "<testsuites tests=\"0\" failures=\"0\" disabled=\"0\" errors=\"0\">\n</testsuites>");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->passed(), 0);
}

}  // namespace
}  // namespace varnelo::package
