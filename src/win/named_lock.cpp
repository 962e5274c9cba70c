#include "win/named_lock.hpp"

#include <windows.h>

#include <sddl.h>

#include "win/os_error.hpp"

namespace varnelo::win {
namespace {

static_assert(LOCK_USER_RIGHTS == (SYNCHRONIZE | MUTEX_MODIFY_STATE));

// Everyone (WD) may wait on the mutex and release it. The creator owns it and
// keeps the owner's rights to read and change this descriptor.
constexpr const wchar_t* LOCK_DESCRIPTOR = L"D:(A;;0x00100001;;;WD)";

}  // namespace

std::expected<NamedLock, IoError> NamedLock::acquire(const std::wstring& name,
                                                     std::uint32_t wait_ms) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(LOCK_DESCRIPTOR, SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return std::unexpected(last_os_error());
    LocalMemory descriptor_memory(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // An existing mutex is opened with these rights only: a mutex made by
    // another user's run grants no more, and asking for all would be refused.
    KernelHandle mutex(CreateMutexExW(&attributes, name.c_str(), 0, LOCK_USER_RIGHTS));
    if (!mutex) return std::unexpected(last_os_error());
    descriptor_memory.reset();
    // An abandoned mutex (its last holder died) is held all the same.
    DWORD waited = WaitForSingleObject(mutex.get(), wait_ms);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        return NamedLock(HeldMutex(mutex.release()));
    if (waited == WAIT_TIMEOUT)
        return std::unexpected(IoError::fixed(ErrorKind::TimedOut, "the wait ran out"));
    return std::unexpected(last_os_error());
}

}  // namespace varnelo::win
