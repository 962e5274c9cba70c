#pragma once
// Which halves of the test package (x64\ and x86\, one build of the exe and
// its tests each) run on this machine, from what the machine can run and
// what the runner was asked for. Plain values, so the rule is tested apart
// from the machine it runs on.

#include <optional>
#include <string>
#include <vector>

namespace varnelo::package {

/// The processor the system itself runs on.
enum class NativeMachine { X86, X64, Arm64, Other };

/// What the runner learns about the machine.
struct MachineFacts {
    NativeMachine native = NativeMachine::Other;
    bool x64_emulated = false;  ///< an ARM64 Windows that runs x64 programs (Windows 11)
};

struct HalfPlan {
    std::string name;     ///< its folder: "x64" or "x86"
    bool runs = false;    ///< its programs are run
    std::string why_not;  ///< why not, when they are not
};

/// Both halves in package order. `asked` names the halves to run (nothing:
/// all that can run here); a half left out of it is not run for `reason`, a
/// half asked for that this Windows cannot start is not run for that.
std::vector<HalfPlan> plan_halves(const MachineFacts& facts,
                                  const std::optional<std::vector<std::string>>& asked,
                                  const std::string& reason);

/// The halves of a "--halves=" value ("x64", "x64,x86"), or nothing when it
/// names anything else.
std::optional<std::vector<std::string>> parse_halves(const std::string& list);

}  // namespace varnelo::package
