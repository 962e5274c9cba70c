#pragma once
// The process's console log on standard output: set-up, and the channel the
// closing prompt shares with the records.

#include <string_view>

namespace varnelo {

/// Installs the console logger once per process: threshold info, or debug
/// when `debug` is set. Prepares a console for ANSI sequences on the way.
void init_logger(bool debug);

/// Writes UTF-8 text unstyled to standard output through the log's own writer
/// and lock (so it never lands inside a record), converted for the console
/// when its code page is not UTF-8. Works before init_logger too, without the
/// lock. False when the text could not be written.
bool write_to_log_output(std::string_view utf8);

/// Nothing is buffered: every record and every write_to_log_output call is on
/// the stream when it returns. Waits for a write in progress on another thread.
void flush_log_output();

}  // namespace varnelo
