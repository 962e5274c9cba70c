#include "win/console_styles.hpp"

#include <windows.h>

#include "text/styled.hpp"
#include "win/console.hpp"

namespace varnelo::win {

// The attribute bits of styled text are the console's own.
static_assert(ATTR_BLUE == FOREGROUND_BLUE && ATTR_GREEN == FOREGROUND_GREEN &&
              ATTR_RED == FOREGROUND_RED && ATTR_INTENSITY == FOREGROUND_INTENSITY &&
              ATTR_UNDERSCORE == COMMON_LVB_UNDERSCORE);
static_assert(ATTR_COLOUR_BITS == (FOREGROUND_BLUE | FOREGROUND_GREEN | FOREGROUND_RED));

std::optional<std::uint16_t> prepare_for_styles(void* stream) {
    std::expected<std::uint16_t, IoError> attributes = console_attributes(stream);
    if (!attributes || enable_virtual_terminal(stream)) return std::nullopt;
    return *attributes;
}

}  // namespace varnelo::win
