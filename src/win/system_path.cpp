#include "win/system_path.hpp"

#include "win/wide.hpp"

namespace varnelo::win {

std::expected<std::wstring, IoError> system_path(std::string_view utf8) {
    if (utf8.find('\0') != std::string_view::npos)
        return std::unexpected(
            IoError::fixed(ErrorKind::InvalidInput, "nul byte found in provided data"));
    return to_wide(utf8);
}

}  // namespace varnelo::win
