// Checks only, compiled with the system's declarations for Windows 10 1809 in
// view. Nothing here is called, so no function newer than Windows 7 comes in.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A000006
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x0A000006

#include "win/file_disposition.hpp"

#include <windows.h>

#include <cstddef>

namespace varnelo::win {

static_assert(DISPOSITION_INFO_EX == FileDispositionInfoEx);
static_assert(DISPOSITION_DELETE == FILE_DISPOSITION_FLAG_DELETE);
static_assert(DISPOSITION_POSIX_SEMANTICS == FILE_DISPOSITION_FLAG_POSIX_SEMANTICS);
static_assert(DISPOSITION_IGNORE_READONLY_ATTRIBUTE ==
              FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE);
static_assert(sizeof(DispositionInfoEx) == sizeof(FILE_DISPOSITION_INFO_EX));
static_assert(offsetof(DispositionInfoEx, flags) == offsetof(FILE_DISPOSITION_INFO_EX, Flags));

}  // namespace varnelo::win
