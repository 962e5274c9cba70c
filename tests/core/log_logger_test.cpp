// The log calls and the console logger behind them, against a recording output.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "log/console_logger.hpp"
#include "log/log.hpp"
#include "log/log_sink.hpp"
#include "support/log_capture.hpp"

namespace varnelo {
namespace {

// Records every call the logger makes on its output.
class RecordingOutput : public LogOutput {
public:
    std::vector<std::string> writes;           // one entry per write call
    std::vector<StyledText> attribute_writes;  // one entry per attribute-path call
    std::map<std::string, std::string> env;
    int env_reads = 0;
    bool fail = false;

    bool write(std::string_view utf8) override {
        writes.emplace_back(utf8);
        return !fail;
    }
    bool write_with_attributes(const StyledText& pieces) override {
        attribute_writes.push_back(pieces);
        return !fail;
    }
    std::optional<std::string> environment(std::string_view name) override {
        ++env_reads;
        auto it = env.find(std::string(name));
        if (it == env.end()) return std::nullopt;
        return it->second;
    }
};

LogRecord info(std::string_view message) { return LogRecord{LogLevel::Info, "varnelo", message}; }

const std::string INFO_ANSI =
    "\x1b[0m\x1b[38;5;8m[\x1b[0m\x1b[0m\x1b[32mINFO \x1b[0m varnelo"
    "\x1b[0m\x1b[38;5;8m]\x1b[0m ";

TEST(LogLoggerConsole, OneWritePerRecordInTheChosenStyle) {
    struct Case {
        ConsoleSetup setup;
        std::map<std::string, std::string> env;
        std::string expected;  // empty: the attribute path
    };
    const Case cases[] = {
        {{true, false, false}, {}, "[INFO  varnelo] Готово\n    да\n"},
        {{true, true, false}, {}, INFO_ANSI + "Готово\n    да\n"},
        {{true, true, false}, {{"NO_COLOR", ""}}, "[INFO  varnelo] Готово\n    да\n"},
        {{true, true, false}, {{"TERM", "dumb"}}, "[INFO  varnelo] Готово\n    да\n"},
        {{true, true, true}, {{"TERM", "xterm"}}, INFO_ANSI + "Готово\n    да\n"},
        {{true, true, true}, {}, ""},
    };
    for (const Case& c : cases) {
        RecordingOutput out;
        out.env = c.env;
        ConsoleLogger logger(out, c.setup);
        logger.write(info("Готово\nда"));
        if (c.expected.empty()) {
            EXPECT_TRUE(out.writes.empty());
            ASSERT_EQ(out.attribute_writes.size(), 1u);
            EXPECT_EQ(render_plain(out.attribute_writes[0]), "[INFO  varnelo] Готово\n    да\n");
            EXPECT_EQ(out.attribute_writes[0][1].console_attr, 0x0002);
        } else {
            EXPECT_TRUE(out.attribute_writes.empty());
            ASSERT_EQ(out.writes.size(), 1u);
            EXPECT_EQ(out.writes[0], c.expected);
        }
    }
}

TEST(LogLoggerConsole, ColoursAreDecidedAtTheFirstRecordOnly) {
    RecordingOutput out;
    ConsoleLogger logger(out, {true, true, false});
    EXPECT_EQ(logger.style(), std::nullopt);
    EXPECT_EQ(out.env_reads, 0);

    logger.write(info("a"));
    int reads = out.env_reads;
    out.env["NO_COLOR"] = "1";  // too late: the first record fixed the style
    logger.write(info("b"));
    EXPECT_EQ(out.env_reads, reads);
    EXPECT_EQ(logger.style(), Rendering::Ansi);
    ASSERT_EQ(out.writes.size(), 2u);
    EXPECT_EQ(out.writes[1], INFO_ANSI + "b\n");
}

TEST(LogLoggerConsole, RawTextIsUnstyledAndDoesNotFixTheStyle) {
    RecordingOutput out;
    ConsoleLogger logger(out, {true, true, true});
    EXPECT_TRUE(logger.write_raw("Нажмите Enter\n"));
    EXPECT_EQ(logger.style(), std::nullopt);
    ASSERT_EQ(out.writes.size(), 1u);
    EXPECT_EQ(out.writes[0], "Нажмите Enter\n");
    EXPECT_TRUE(out.attribute_writes.empty());

    out.fail = true;
    EXPECT_FALSE(logger.write_raw("x"));
}

TEST(LogLoggerConsole, FailedWritesAreDroppedAndLoggingGoesOn) {
    RecordingOutput out;
    out.fail = true;
    ConsoleLogger logger(out, {true, false, false});
    logger.write(info("a"));
    out.fail = false;
    logger.write(info("b"));
    ASSERT_EQ(out.writes.size(), 2u);
    EXPECT_EQ(out.writes[1], "[INFO  varnelo] b\n");
}

TEST(LogLoggerConsole, NoStandardOutputDiscardsEverything) {
    RecordingOutput out;
    ConsoleLogger logger(out, {false, false, false});
    logger.write(info("a"));
    EXPECT_FALSE(logger.write_raw("b"));
    EXPECT_TRUE(out.writes.empty());
    EXPECT_TRUE(out.attribute_writes.empty());
}

TEST(LogLoggerConsole, RecordsFromSeveralThreadsArriveWhole) {
    RecordingOutput out;
    ConsoleLogger logger(out, {true, true, false});
    constexpr int THREADS = 4;
    constexpr int RECORDS = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&logger, t] {
            std::string message = "поток " + std::to_string(t) + "\nстрока";
            for (int i = 0; i < RECORDS; ++i) logger.write(info(message));
        });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(out.writes.size(), std::size_t(THREADS * RECORDS));
    std::map<std::string, int> seen;
    for (const std::string& w : out.writes) ++seen[w];
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(seen[INFO_ANSI + "поток " + std::to_string(t) + "\n    строка\n"], RECORDS) << t;
}

class LogLoggerCalls : public ::testing::Test {
protected:
    void TearDown() override { remove_log_sink(); }
    test::RecordList sink;
};

TEST_F(LogLoggerCalls, ThresholdSelectsLevels) {
    struct Case {
        std::optional<LogLevel> threshold;  // nothing: no sink, the log is off
        std::vector<LogLevel> shown;
    };
    const Case cases[] = {
        {LogLevel::Info, {LogLevel::Warn, LogLevel::Info}},
        {LogLevel::Debug, {LogLevel::Warn, LogLevel::Info, LogLevel::Debug}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        sink.records.clear();
        sink.targets.clear();
        if (c.threshold)
            install_log_sink(&sink, *c.threshold);
        else
            remove_log_sink();
        LOG_WARN("w");
        LOG_INFO("i");
        LOG_DEBUG("d");
        std::vector<LogLevel> got;
        for (const test::Record& r : sink.records) got.push_back(r.level);
        EXPECT_EQ(got, c.shown) << (c.threshold ? int(*c.threshold) : 0);
    }
}

TEST_F(LogLoggerCalls, MessageIsBuiltOnlyPastTheThreshold) {
    int built = 0;
    auto message = [&built](std::string text) {
        ++built;
        return text;
    };
    // Nothing installed yet: the call does nothing at all.
    LOG_WARN(message("before"));
    EXPECT_EQ(built, 0);

    install_log_sink(&sink, LogLevel::Info);
    LOG_DEBUG(message("debug"));
    EXPECT_EQ(built, 0);
    LOG_INFO(message("Открытие УП в Cimco Edit"));
    EXPECT_EQ(built, 1);
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(sink.records[0], (test::Record{LogLevel::Info, "Открытие УП в Cimco Edit"}));
    EXPECT_EQ(sink.targets, std::vector<std::string>{"varnelo"});
}

TEST_F(LogLoggerCalls, UninstalledSinkReceivesNothing) {
    install_log_sink(&sink, LogLevel::Debug);
    remove_log_sink();
    EXPECT_EQ(max_level.load(), 0);
    LOG_WARN("w");
    // A call that passed the threshold check just before the removal still
    // finds no sink: the removed one may be gone by then.
    log_detail::emit(LogLevel::Warn, "w");
    EXPECT_TRUE(sink.records.empty());
}

}  // namespace
}  // namespace varnelo
