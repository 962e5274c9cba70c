#include "halves.hpp"

#include <algorithm>

namespace varnelo::package {
namespace {

// Every Windows the tool is built for runs 32-bit x86 programs: natively,
// under WoW64 on x64, or emulated on ARM64.
std::string why_x86_cannot(const MachineFacts& facts) {
    if (facts.native == NativeMachine::Other)
        return "this Windows runs neither x86 nor x64 programs";
    return "";
}

std::string why_x64_cannot(const MachineFacts& facts) {
    switch (facts.native) {
        case NativeMachine::X64:
            return "";
        case NativeMachine::Arm64:
            return facts.x64_emulated ? ""
                                      : "this Windows on ARM does not run x64 programs (Windows "
                                        "11 on ARM emulates them, Windows 10 does not)";
        case NativeMachine::X86:
            return "this Windows is 32-bit, so x64 programs cannot start here";
        case NativeMachine::Other:
            break;
    }
    return "this Windows runs neither x86 nor x64 programs";
}

}  // namespace

std::vector<HalfPlan> plan_halves(const MachineFacts& facts,
                                  const std::optional<std::vector<std::string>>& asked,
                                  const std::string& reason) {
    std::vector<HalfPlan> plan{{"x64", true, why_x64_cannot(facts)},
                               {"x86", true, why_x86_cannot(facts)}};
    for (HalfPlan& half : plan) {
        if (asked && std::find(asked->begin(), asked->end(), half.name) == asked->end())
            half.why_not = reason.empty() ? "not asked for" : reason;
        half.runs = half.why_not.empty();
    }
    return plan;
}

std::optional<std::vector<std::string>> parse_halves(const std::string& list) {
    std::vector<std::string> halves;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = list.find(',', from);
        const std::string name = list.substr(from, comma - from);
        if (name != "x64" && name != "x86") return std::nullopt;
        if (std::find(halves.begin(), halves.end(), name) == halves.end()) halves.push_back(name);
        if (comma == std::string::npos) return halves;
        from = comma + 1;
    }
}

}  // namespace varnelo::package
