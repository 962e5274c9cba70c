#include "log/console_logger.hpp"

namespace varnelo {

ConsoleLogger::ConsoleLogger(LogOutput& output, ConsoleSetup setup)
    : output_(output), setup_(setup) {}

Rendering ConsoleLogger::decide_style() {
    if (!style_) {
        StyleEnvironment env;  // the log's rule reads no other variable
        env.term = output_.environment("TERM");
        env.no_color = output_.environment("NO_COLOR");
        style_ =
            choose_rendering(styling_applies(StyledStream::Log, env, setup_.stdout_is_terminal),
                             setup_.console_refused_ansi, env.term);
    }
    return *style_;
}

void ConsoleLogger::write(const LogRecord& record) {
    if (!setup_.has_output) return;
    try {
        // Each call formats into pieces of its own; only the write is shared.
        // Not thread_local: MinGW's winpthreads frees such an object wrongly
        // when its thread ends (heap corruption in the threaded logger test).
        StyledText pieces;
        format_record(record, pieces);
        std::lock_guard lock(mutex_);
        write_rendered(
            decide_style(), pieces, [&](const std::string& text) { return output_.write(text); },
            [&](const StyledText& styled) { return output_.write_with_attributes(styled); });
    } catch (...) {
        // Out of memory while formatting: the record is lost, the run goes on.
    }
}

bool ConsoleLogger::write_raw(std::string_view utf8) {
    if (!setup_.has_output) return false;
    std::lock_guard lock(mutex_);
    return output_.write(utf8);
}

void ConsoleLogger::flush() { std::lock_guard lock(mutex_); }

std::optional<Rendering> ConsoleLogger::style() const {
    std::lock_guard lock(mutex_);
    return style_;
}

}  // namespace varnelo
