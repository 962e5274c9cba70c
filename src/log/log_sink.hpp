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

/// Installs the sink (not owned) and sets the threshold; nullptr uninstalls.
void install_log_sink(LogSink* sink, int threshold);

}  // namespace varnelo
