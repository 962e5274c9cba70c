#pragma once
// Launch plans and their errors as text in failure messages, for the core and
// the Windows tests alike.

#include <expected>
#include <ostream>

#include "log/debug_description.hpp"
#include "process/command_line.hpp"

namespace varnelo {

inline void PrintTo(const LaunchPlan& plan, std::ostream* out) {
    *out << "{" << plan.application << " | " << plan.command_line << "}";
}

inline void PrintTo(const std::expected<LaunchPlan, IoError>& plan, std::ostream* out) {
    if (plan)
        PrintTo(*plan, out);
    else
        *out << "error: " << error_text(plan.error());
}

}  // namespace varnelo
