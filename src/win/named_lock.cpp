#include "win/named_lock.hpp"

#include <windows.h>

namespace varnelo::win {

NamedLock::NamedLock(const std::wstring& name, std::uint32_t wait_ms) {
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex_) return;
    // An abandoned mutex (its last holder died) is held all the same.
    DWORD waited = WaitForSingleObject(mutex_, wait_ms);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

NamedLock::~NamedLock() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
}

}  // namespace varnelo::win
