#include "win/unique_handle.hpp"

#include <windows.h>

namespace varnelo::win {

static_assert(sizeof(HANDLE) == sizeof(void*));

void FileHandleTraits::close(void* handle) { CloseHandle(handle); }

void KernelHandleTraits::close(void* handle) { CloseHandle(handle); }

void HeldMutexTraits::close(void* handle) {
    ReleaseMutex(handle);
    CloseHandle(handle);
}

void FindHandleTraits::close(void* handle) { FindClose(handle); }

void LocalMemoryTraits::close(void* memory) { LocalFree(memory); }

}  // namespace varnelo::win
