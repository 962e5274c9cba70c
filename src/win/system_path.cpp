#include "win/system_path.hpp"

#include "base/nul_byte.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

std::expected<std::wstring, IoError> system_path(std::string_view utf8) {
    if (StepOutcome clean = refuse_nul_bytes({utf8}); !clean) return std::unexpected(clean.error());
    return to_wide(utf8);
}

}  // namespace varnelo::win
