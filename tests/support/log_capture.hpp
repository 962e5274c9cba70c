#pragma once
// Collects the records a module logs, so a test can compare them. Used by the
// core tests and the Windows tests alike.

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

/// Keeps every record it is given, and the target each one named; whoever
/// uses it installs it.
class RecordList : public LogSink {
public:
    void write(const LogRecord& r) override {
        records.push_back({r.level, std::string(r.message)});
        targets.emplace_back(r.target);
    }
    std::vector<Record> records;
    std::vector<std::string> targets;
};

/// Installed for its lifetime at the given threshold; keeps every record.
class Collect : public RecordList {
public:
    explicit Collect(LogLevel threshold = LogLevel::Debug) { install_log_sink(this, threshold); }
    ~Collect() override { remove_log_sink(); }
};

}  // namespace varnelo::test
