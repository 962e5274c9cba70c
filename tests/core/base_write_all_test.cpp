#include "base/write_all.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace varnelo {
namespace {

// A writer that answers from a script: a count caps how much it takes, an
// error is returned as it is. Past its end it fails, so that a loop that
// goes on too long shows as a wrong outcome.
struct ScriptedWriter {
    std::deque<std::expected<std::size_t, IoError>> script;
    std::string written;

    std::expected<std::size_t, IoError> operator()(std::string_view bytes) {
        if (script.empty())
            return std::unexpected(IoError::fixed(ErrorKind::Other, "script ran out"));
        auto step = script.front();
        script.pop_front();
        if (!step) return step;
        std::size_t n = std::min(*step, bytes.size());
        written.append(bytes.substr(0, n));
        return n;
    }
};

TEST(BaseWriteAll, ContinuesPartialWritesAndRepeatsInterruptedOnes) {
    ScriptedWriter w;
    w.script = {2, std::unexpected(IoError::os(995, "interrupted")), 3, 100};
    StepOutcome r = write_all(std::ref(w), "abcdefghij");
    EXPECT_TRUE(r.has_value());
    EXPECT_EQ(w.written, "abcdefghij");
    EXPECT_TRUE(w.script.empty());
}

TEST(BaseWriteAll, InterruptedWritesAreRepeatedABoundedNumberOfTimes) {
    using Step = std::expected<std::size_t, IoError>;
    const IoError interrupted = IoError::os(995, "interrupted");
    const Step I = std::unexpected(interrupted);
    auto times = [](int n, Step step) { return std::deque<Step>(std::size_t(n), step); };
    auto then = [](std::deque<Step> a, std::deque<Step> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    constexpr int BOUND = MAX_INTERRUPTED_REPEATS;
    struct Case {
        const char* name;
        std::deque<Step> script;
        StepOutcome outcome;
        std::string written;
        std::size_t steps_left;  // proves how many calls were made
    };
    const Case cases[] = {
        {"always interrupted", times(BOUND + 5, I), std::unexpected(interrupted), "", 4},
        {"interrupted once, then written", {I, 100}, {}, "abcdefghij", 0},
        {"interrupted up to the bound", then(times(BOUND, I), {100}), {}, "abcdefghij", 0},
        // The count runs over the whole call: partial writes do not reset it.
        {"interruptions between partial writes add up",
         then(then(times(BOUND / 2, I), {3}), then(times(BOUND - BOUND / 2, I), {2, I, 100})),
         std::unexpected(interrupted), "abcde", 1},
    };
    for (const Case& c : cases) {
        ScriptedWriter w;
        w.script = c.script;
        EXPECT_EQ(write_all(std::ref(w), "abcdefghij"), c.outcome) << c.name;
        EXPECT_EQ(w.written, c.written) << c.name;
        EXPECT_EQ(w.script.size(), c.steps_left) << c.name;
    }
}

TEST(BaseWriteAll, ZeroByteWriteIsWriteZero) {
    ScriptedWriter w;
    w.script = {4, 0};
    StepOutcome r = write_all(std::ref(w), "abcdefghij");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), IoError::fixed(ErrorKind::WriteZero, "failed to write whole buffer"));
    EXPECT_EQ(w.written, "abcd");
}

TEST(BaseWriteAll, OtherErrorsEndTheWriting) {
    ScriptedWriter w;
    w.script = {std::unexpected(IoError::os(112, "disk full"))};
    StepOutcome r = write_all(std::ref(w), "abc");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, 112u);
}

}  // namespace
}  // namespace varnelo
