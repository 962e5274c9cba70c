/*
 * Checks write_all against a scripted writer whose next step sets how many bytes a call accepts or
 * which error it returns, while the appended text records what was actually written.
 */
#include "config/write_all.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace varnelo {
namespace {

// A writer that answers from a script: a count caps how much it takes, an
// error is returned as it is.
struct ScriptedWriter {
    std::deque<std::expected<std::size_t, IoError>> script;
    std::string written;

    std::expected<std::size_t, IoError> operator()(std::string_view bytes) {
        auto step = script.front();
        script.pop_front();
        if (!step) return step;
        std::size_t n = std::min(*step, bytes.size());
        written.append(bytes.substr(0, n));
        return n;
    }
};

TEST(WriteAll, ContinuesPartialWritesAndRepeatsInterruptedOnes) {
    ScriptedWriter w;
    // Ten bytes: 2 taken, the interrupted attempt repeated, 3 more, then the cap of 100 lets the
    // last 5 through, using up every step.
    w.script = {2, std::unexpected(IoError::os(995, "interrupted")), 3, 100};
    StepOutcome r = write_all(std::ref(w), "abcdefghij");
    EXPECT_TRUE(r.has_value());
    EXPECT_EQ(w.written, "abcdefghij");
    EXPECT_TRUE(w.script.empty());
}

TEST(WriteAll, ZeroByteWriteIsWriteZero) {
    ScriptedWriter w;
    // After 4 bytes, a call that takes none stops the loop instead of being retried.
    w.script = {4, 0};
    StepOutcome r = write_all(std::ref(w), "abcdefghij");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), IoError::fixed("WriteZero", "failed to write whole buffer"));
    EXPECT_EQ(w.written, "abcd");
}

TEST(WriteAll, OtherErrorsEndTheWriting) {
    ScriptedWriter w;
    w.script = {std::unexpected(IoError::os(112, "disk full"))};
    StepOutcome r = write_all(std::ref(w), "abc");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, 112u);
}

}  // namespace
}  // namespace varnelo
