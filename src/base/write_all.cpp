#include "base/write_all.hpp"

#include <algorithm>

namespace varnelo {

StepOutcome write_all(const WriteOnce& write, std::string_view bytes) {
    int repeats = 0;
    while (!bytes.empty()) {
        std::expected<std::size_t, IoError> took = write(bytes);
        if (!took) {
            if (took.error().kind == ErrorKind::Interrupted && repeats < MAX_INTERRUPTED_REPEATS) {
                ++repeats;
                continue;
            }
            return std::unexpected(took.error());
        }
        if (*took == 0)
            return std::unexpected(
                IoError::fixed(ErrorKind::WriteZero, "failed to write whole buffer"));
        bytes.remove_prefix(std::min(*took, bytes.size()));
    }
    return {};
}

}  // namespace varnelo
