#include "log/log.hpp"

#include "log/log_sink.hpp"

namespace varnelo {

std::atomic<int> max_level{0};

namespace {
std::atomic<LogSink*> installed_sink{nullptr};
}  // namespace

void install_log_sink(LogSink* sink, int threshold) {
    installed_sink.store(sink, std::memory_order_release);
    max_level.store(sink ? threshold : 0, std::memory_order_release);
}

namespace log_detail {

void emit(LogLevel level, std::string_view file, int line, std::string_view message) {
    LogSink* sink = installed_sink.load(std::memory_order_acquire);
    if (!sink) return;
    sink->write(LogRecord{level, "varnelo", "varnelo", file, line, message});
}

}  // namespace log_detail
}  // namespace varnelo
