// Which halves of the test package run: what the machine can run, and what
// the runner was asked for (a build machine that cannot run 32-bit programs
// asks for x64 alone).
#include "halves.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varnelo::package {
namespace {

using Names = std::optional<std::vector<std::string>>;

struct Case {
    const char* what;
    MachineFacts facts;
    Names asked;
    bool x64_runs;
    bool x86_runs;
    const char* x64_why;  ///< a piece of the reason, when x64 is not run
    const char* x86_why;
};

const std::string REASON = "this Linux cannot execute 32-bit programs (Exec format error)";

const Case CASES[] = {
    {"64-bit x64 Windows", {NativeMachine::X64, false}, std::nullopt, true, true, "", ""},
    {"32-bit Windows", {NativeMachine::X86, false}, std::nullopt, false, true, "is 32-bit", ""},
    {"Windows 11 on ARM emulates x64",
     {NativeMachine::Arm64, true},
     std::nullopt,
     true,
     true,
     "",
     ""},
    {"Windows 10 on ARM runs x86 only",
     {NativeMachine::Arm64, false},
     std::nullopt,
     false,
     true,
     "on ARM",
     ""},
    {"asked for x64 alone on x64 Windows",
     {NativeMachine::X64, false},
     Names{{"x64"}},
     true,
     false,
     "",
     "cannot execute 32-bit"},
    {"asked for x64 on 32-bit Windows: the machine's reason wins",
     {NativeMachine::X86, false},
     Names{{"x64"}},
     false,
     false,
     "is 32-bit",
     "cannot execute 32-bit"},
    {"asked for both", {NativeMachine::X64, false}, Names{{"x86", "x64"}}, true, true, "", ""},
    {"an unknown processor",
     {NativeMachine::Other, false},
     std::nullopt,
     false,
     false,
     "neither",
     "neither"},
};

TEST(PackageHalves, RunWhatThisMachineCanAndWasAskedFor) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        const std::vector<HalfPlan> plan = plan_halves(c.facts, c.asked, REASON);
        ASSERT_EQ(plan.size(), 2u);
        EXPECT_EQ(plan[0].name, "x64");
        EXPECT_EQ(plan[1].name, "x86");
        EXPECT_EQ(plan[0].runs, c.x64_runs);
        EXPECT_EQ(plan[1].runs, c.x86_runs);
        // A half not run always says why; a half run never does.
        for (int i = 0; i < 2; ++i) {
            const std::string want = i == 0 ? c.x64_why : c.x86_why;
            EXPECT_EQ(plan[i].why_not.empty(), plan[i].runs) << plan[i].name;
            EXPECT_NE(plan[i].why_not.find(want), std::string::npos)
                << plan[i].name << ": " << plan[i].why_not;
        }
    }
}

TEST(PackageHalves, ListOfHalves) {
    EXPECT_EQ(parse_halves("x64"), Names({"x64"}));
    EXPECT_EQ(parse_halves("x64,x86"), Names({"x64", "x86"}));
    EXPECT_EQ(parse_halves("x86,x86"), Names({"x86"}));
    for (const char* bad : {"", "x65", "x64,", ",x86", "X64", "x64 x86"})
        EXPECT_EQ(parse_halves(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace varnelo::package
