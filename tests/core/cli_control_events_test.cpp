#include "cli/control_events.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace varnelo {
namespace {

// Codes as the system hands them to a console control handler (CTRL_C_EVENT...).
constexpr std::uint32_t CTRL_C = 0, CTRL_BREAK = 1, CLOSE = 2, LOGOFF = 5, SHUTDOWN = 6;

TEST(CliControlEvents, EndOfTheRunByEventAndPhase) {
    using enum RunPhase;
    struct Case {
        std::uint32_t event;
        RunPhase phase;
        std::optional<ControlExit> exit;
    };
    const ControlExit stopped_after_write{1, true};
    const ControlExit dismissed{0, false};
    const Case cases[] = {
        // before the closing prompt: the run did not reach its end
        {CTRL_C, Working, stopped_after_write},
        {CTRL_BREAK, Working, stopped_after_write},
        {CLOSE, Working, stopped_after_write},
        {LOGOFF, Working, stopped_after_write},
        {SHUTDOWN, Working, stopped_after_write},
        // the work is done: the event only dismisses the window
        {CTRL_C, Done, dismissed},
        {CTRL_BREAK, Done, dismissed},
        {CLOSE, Done, dismissed},
        {LOGOFF, Done, dismissed},
        {SHUTDOWN, Done, dismissed},
        // codes that name no event are left to the next handler
        {3, Working, std::nullopt},
        {4, Done, std::nullopt},
        {7, Working, std::nullopt},
        {0xFFFFFFFFu, Done, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<ControlExit> got = exit_on_control_event(c.event, c.phase);
        ASSERT_EQ(got.has_value(), c.exit.has_value()) << "event " << c.event;
        if (!got) continue;
        EXPECT_EQ(got->status, c.exit->status)
            << "event " << c.event << (c.phase == Done ? " when done" : " while working");
        EXPECT_EQ(got->after_config_write, c.exit->after_config_write) << "event " << c.event;
    }
}

}  // namespace
}  // namespace varnelo
