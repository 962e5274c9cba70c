#include "base/deletion_choice.hpp"

#include "base/os_codes.hpp"

namespace varnelo {

bool use_older_deletion(std::uint32_t code) {
    switch (code) {
        // A system before Windows 10 1607 does not know the information
        // class, one before 1809 not the flag for read-only files.
        case WIN_INVALID_PARAMETER:
        // A file system that refuses the request (FAT, many network drives).
        case WIN_NOT_SUPPORTED:
        case WIN_INVALID_FUNCTION:
            return true;
        default:
            return false;
    }
}

}  // namespace varnelo
