#pragma once
// The two textual forms in which errors, step outcomes and started processes
// appear in debug records: the one-line error text and the multi-line
// description.

#include <string>

#include "base/io_error.hpp"
#include "base/started_process.hpp"

namespace varnelo {

/// One-line form: system message and " (os error N)", or the fixed text.
std::string error_text(const IoError& error);

/// Multi-line forms, lines joined by "\n", no final line feed.
std::string debug_description(const StepOutcome& outcome);
std::string debug_description(const IoError& error);
std::string debug_description(const StartedProcess& process);

}  // namespace varnelo
