#pragma once
// A lock shared by every process on the machine, by name.

#include <cstdint>
#include <optional>
#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// What the mutex of a lock grants every user: waiting on it and releasing
/// it, and nothing more (SYNCHRONIZE | MUTEX_MODIFY_STATE).
inline constexpr std::uint32_t LOCK_USER_RIGHTS = 0x00100001;

/// Holds a named mutex from construction to destruction. When the mutex
/// cannot be made or opened, or is not had within the wait, the object holds
/// nothing and the caller goes on unguarded.
class NamedLock {
public:
    /// Opens the mutex asking for LOCK_USER_RIGHTS only, or creates it with a
    /// descriptor that grants them to everyone, so that runs of other users
    /// share it; then waits for it up to `wait_ms` (0: takes it only if free).
    NamedLock(const std::wstring& name, std::uint32_t wait_ms);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool held() const { return held_; }
    /// Why the lock is not held: the system's error, or the fixed-text
    /// TimedOut error when the wait ran out. Nothing while held.
    const std::optional<IoError>& failure() const { return failure_; }
    /// The mutex handle, null when none was had; for a look at its security.
    void* handle() const { return mutex_; }

private:
    void* mutex_ = nullptr;
    bool held_ = false;
    std::optional<IoError> failure_;
};

}  // namespace varnelo::win
