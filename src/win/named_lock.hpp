#pragma once
// A lock shared by every process on the machine, by name.

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "base/io_error.hpp"
#include "win/unique_handle.hpp"

namespace varnelo::win {

/// What the mutex of a lock grants every user: waiting on it and releasing
/// it, and nothing more (SYNCHRONIZE | MUTEX_MODIFY_STATE).
inline constexpr std::uint32_t LOCK_USER_RIGHTS = 0x00100001;

/// A named mutex held from acquire() until the object goes.
class NamedLock {
public:
    /// Opens the mutex asking for LOCK_USER_RIGHTS only, or creates it with a
    /// descriptor that grants them to everyone, so that runs of other users
    /// share it; then waits for it up to `wait_ms` (0: takes it only if free).
    /// When the mutex cannot be made or opened, or is not had within the
    /// wait, the system's error, or the fixed-text TimedOut error when the
    /// wait ran out; the caller then goes on unguarded.
    static std::expected<NamedLock, IoError> acquire(const std::wstring& name,
                                                     std::uint32_t wait_ms);

    /// The mutex handle, for a look at its security.
    void* handle() const { return mutex_.get(); }

private:
    explicit NamedLock(HeldMutex mutex) : mutex_(std::move(mutex)) {}
    HeldMutex mutex_;
};

}  // namespace varnelo::win
