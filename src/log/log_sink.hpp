#pragma once
// Where records go once they pass the threshold. init_logger installs the
// console logger here; tests install a sink that collects records.

#include "log/log.hpp"

namespace varnelo {

/// Receives every record that passed the threshold.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

/// Installs the sink (not owned) with records up to `threshold` shown.
void install_log_sink(LogSink* sink, LogLevel threshold);

/// Removes the sink; the log is off again.
void remove_log_sink();

}  // namespace varnelo
