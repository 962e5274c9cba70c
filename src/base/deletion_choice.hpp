#pragma once
// How a file is deleted: by the newer deletion, whose name goes as soon as
// the handle that deletes it closes, or, where the system or the file system
// does not offer that one, by the older deletion, whose name goes when the
// last handle to the file closes.

#include <cstdint>

namespace varnelo {

/// True when the error the newer deletion gave (a Windows code) says that it
/// is not offered here, so that the older deletion, which clears a read-only
/// flag first, is to be tried; false when it is a refusal of this very file,
/// which is reported as it is. `read_only`: the file carries that flag.
bool use_older_deletion(std::uint32_t code, bool read_only);

}  // namespace varnelo
