#pragma once
// A lock shared by every process on the machine, by name.

#include <cstdint>
#include <string>

namespace varnelo::win {

/// Holds a named mutex from construction to destruction. When the mutex
/// cannot be made or is not had within the wait, the object holds nothing
/// and the caller goes on unguarded.
class NamedLock {
public:
    NamedLock(const std::wstring& name, std::uint32_t wait_ms);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool held() const { return held_; }

private:
    void* mutex_ = nullptr;
    bool held_ = false;
};

}  // namespace varnelo::win
