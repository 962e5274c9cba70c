#include "win/open_existing.hpp"

#include <windows.h>

namespace varnelo::win {

FileHandle open_existing(const std::wstring& path, std::uint32_t access, std::uint32_t flags) {
    return FileHandle(CreateFileW(path.c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr));
}

}  // namespace varnelo::win
