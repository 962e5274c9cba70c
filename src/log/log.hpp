#pragma once
// The log calls every module uses. A call above the threshold costs one atomic
// read and a comparison: the message expression sits inside the macro and is
// evaluated only past the check.

#include <atomic>
#include <string_view>

namespace varnelo {

/// Severity of a record; a threshold uses the same scale plus off = 0.
enum class LogLevel : int { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

/// Process-wide threshold; 0 (off) until the logger is installed.
extern std::atomic<int> max_level;

/// One record as handed to the logger.
struct LogRecord {
    LogLevel level;
    std::string_view target;  ///< "varnelo" for every record of the program
    std::string_view message;
};

namespace log_detail {
/// Builds the record and hands it to the installed logger (none: dropped).
void emit(LogLevel level, std::string_view message);
}  // namespace log_detail

}  // namespace varnelo

#define VARNELO_LOG(level, ...)                                                                \
    do {                                                                                       \
        if (static_cast<int>(level) <= ::varnelo::max_level.load(std::memory_order_relaxed)) { \
            ::varnelo::log_detail::emit((level), (__VA_ARGS__));                               \
        }                                                                                      \
    } while (false)

#define LOG_WARN(...) VARNELO_LOG(::varnelo::LogLevel::Warn, __VA_ARGS__)
#define LOG_INFO(...) VARNELO_LOG(::varnelo::LogLevel::Info, __VA_ARGS__)
#define LOG_DEBUG(...) VARNELO_LOG(::varnelo::LogLevel::Debug, __VA_ARGS__)
