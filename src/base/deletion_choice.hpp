#pragma once
// How a file is deleted: by the deletion that removes its name at once, or,
// where the system or the file system does not offer that one, by the older
// deletion that takes effect when the last handle closes.

#include <cstdint>

namespace varnelo {

/// True when the error the immediate deletion gave (a Windows code) says
/// that it is not offered here, so that the older deletion is to be tried;
/// false when it is a refusal of this very file, which is reported as it is.
bool use_older_deletion(std::uint32_t code);

}  // namespace varnelo
