// How a run ends when the user stops it: Ctrl+C, Ctrl+Break or closing the
// console window (and logging off or shutting down) end it with 0 once the
// work is done, at the closing prompt, and with 1 before it; a config.yml
// being written is finished first.
#include "cli/control_events.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace varnelo {
namespace {

// What the user does, and the code the system hands a console control
// handler for it (CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
// CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT).
struct UserStop {
    const char* what;
    std::uint32_t code;
};
constexpr UserStop STOPS[] = {
    {"Ctrl+C", 0},      {"Ctrl+Break", 1},    {"closing the console window", 2},
    {"logging off", 5}, {"shutting down", 6},
};

// Every way of stopping ends the run alike: no kind of event is a softer stop.
TEST(CliControlEvents, EveryWayOfStoppingEndsTheRunAlike) {
    for (const UserStop& stop : STOPS) {
        SCOPED_TRACE(stop.what);
        // Before the closing prompt the run did not reach its end.
        std::optional<ControlExit> working = exit_on_control_event(stop.code, RunPhase::Working);
        ASSERT_TRUE(working.has_value());
        EXPECT_EQ(working->status, 1);
        EXPECT_TRUE(working->after_config_write);
        // The work is done: the stop only dismisses the window.
        std::optional<ControlExit> done = exit_on_control_event(stop.code, RunPhase::Done);
        ASSERT_TRUE(done.has_value());
        EXPECT_EQ(done->status, 0);
        EXPECT_FALSE(done->after_config_write);
    }
}

// A code that names none of them is left to the next handler, in either phase.
TEST(CliControlEvents, OtherCodesAreLeftToTheNextHandler) {
    auto is_stop = [](std::uint32_t code) {
        return std::any_of(std::begin(STOPS), std::end(STOPS),
                           [&](const UserStop& s) { return s.code == code; });
    };
    std::vector<std::uint32_t> others = {0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (std::uint32_t code = 0; code < 256; ++code)
        if (!is_stop(code)) others.push_back(code);
    for (std::uint32_t code : others) {
        EXPECT_EQ(exit_on_control_event(code, RunPhase::Working), std::nullopt) << code;
        EXPECT_EQ(exit_on_control_event(code, RunPhase::Done), std::nullopt) << code;
    }
}

}  // namespace
}  // namespace varnelo
