#pragma once
// Collects the records a module logs, so a test can compare them.

#include <ostream>
#include <string>
#include <vector>

#include "log/log_sink.hpp"

namespace varnelo::test {

struct Record {
    LogLevel level;
    std::string message;
    bool operator==(const Record&) const = default;
};

inline void PrintTo(const Record& r, std::ostream* os) {
    *os << "{" << int(r.level) << ", \"" << r.message << "\"}";
}

/// Installed for its lifetime at debug level; keeps every record.
class Collect : public LogSink {
public:
    Collect() { install_log_sink(this, 4); }
    ~Collect() override { install_log_sink(nullptr, 0); }
    void write(const LogRecord& r) override { records.push_back({r.level, std::string(r.message)}); }
    std::vector<Record> records;
};

}  // namespace varnelo::test
