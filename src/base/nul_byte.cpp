#include "base/nul_byte.hpp"

namespace varnelo {

StepOutcome refuse_nul_bytes(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        if (text.find('\0') != std::string_view::npos)
            return std::unexpected(
                IoError::fixed(ErrorKind::InvalidInput, "nul byte found in provided data"));
    return {};
}

}  // namespace varnelo
