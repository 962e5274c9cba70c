#include "log/log.hpp"

#include "log/log_sink.hpp"

namespace varnelo {

std::atomic<int> max_level{0};

namespace {
std::atomic<LogSink*> installed_sink{nullptr};
}  // namespace

void install_log_sink(LogSink* sink, LogLevel threshold) {
    installed_sink.store(sink, std::memory_order_release);
    max_level.store(sink ? static_cast<int>(threshold) : 0, std::memory_order_release);
}

void remove_log_sink() {
    installed_sink.store(nullptr, std::memory_order_release);
    max_level.store(0, std::memory_order_release);
}

namespace log_detail {

void emit(LogLevel level, std::string_view message) {
    LogSink* sink = installed_sink.load(std::memory_order_acquire);
    if (!sink) return;
    sink->write(LogRecord{level, "varnelo", message});
}

}  // namespace log_detail
}  // namespace varnelo
