#include "base/deletion_choice.hpp"

#include "base/os_codes.hpp"

namespace varnelo {

bool use_older_deletion(std::uint32_t code) {
    // A system before Windows 10 1607 does not know the information class,
    // one before 1809 not the flag for read-only files: an invalid
    // parameter. A file system that refuses the request (FAT, many network
    // drives) says it is not supported, or not a function it has.
    return code == WIN_INVALID_PARAMETER || code == WIN_NOT_SUPPORTED ||
           code == WIN_INVALID_FUNCTION;
}

}  // namespace varnelo
