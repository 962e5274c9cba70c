#include "base/deletion_choice.hpp"

#include "base/os_codes.hpp"

namespace varnelo {

bool use_older_deletion(std::uint32_t code, bool read_only) {
    // A system before Windows 10 1607 does not know the information class: an
    // invalid parameter. A file system that refuses the request (FAT, many
    // network drives) says it is not supported, or not a function it has.
    if (code == WIN_INVALID_PARAMETER || code == WIN_NOT_SUPPORTED || code == WIN_INVALID_FUNCTION)
        return true;
    // Windows 10 1607 to 1803 know the class but not the flag for read-only
    // files. Refused, the flag gives an invalid parameter (above); passed
    // over, a read-only file is refused as by any deletion, with access
    // denied, and only there can the older deletion do more: it clears the
    // flag. A file without the flag that is denied (no right to delete it, a
    // file mapped into memory) would be denied the older deletion too: that
    // is reported as it is, and nothing about the file is changed. A
    // read-only file denied for such a reason gets its flag back when the
    // older deletion fails as well.
    return code == WIN_ACCESS_DENIED && read_only;
}

}  // namespace varnelo
