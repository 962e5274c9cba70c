#pragma once
// The console logger: formats each record, decides the colours once, and
// writes every record in one piece under the standard-output lock. It writes
// through a LogOutput, which the Windows glue binds to standard output.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "log/log_format.hpp"
#include "log/log_sink.hpp"
#include "text/styled.hpp"

namespace varnelo {

/// The stream the logger writes to; every call is made under the logger's lock.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    /// Writes UTF-8 text in one piece; false on failure.
    virtual bool write(std::string_view utf8) = 0;
    /// Writes pieces, styled ones through console attributes; false on failure.
    virtual bool write_with_attributes(const StyledText& pieces) = 0;
    /// An environment variable; nothing when unset.
    virtual std::optional<std::string> environment(std::string_view name) = 0;
};

/// What set-up found out about standard output.
struct ConsoleSetup {
    bool has_output = true;             ///< false: the process has no standard output
    bool stdout_is_terminal = false;    ///< colour is possible at all
    bool console_refused_ansi = false;  ///< a console whose attributes were saved instead
};

/// The process-wide logger behind the log calls.
class ConsoleLogger : public LogSink {
public:
    ConsoleLogger(LogOutput& output, ConsoleSetup setup);

    /// Formats and writes one record; a failure drops it silently.
    void write(const LogRecord& record) override;

    /// Writes unstyled text through the same output and lock as the records.
    bool write_raw(std::string_view utf8);

    /// Returns once no write is in progress; nothing is ever held back.
    void flush();

    /// The style chosen at the first record; nothing before it.
    std::optional<Rendering> style() const;

private:
    Rendering decide_style();

    LogOutput& output_;
    ConsoleSetup setup_;
    mutable std::mutex mutex_;
    std::optional<Rendering> style_;  // guarded by mutex_
};

}  // namespace varnelo
