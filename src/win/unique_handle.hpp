#pragma once
// The one owner of a system handle, for the Win32 layer's own files: it
// closes what it holds when it goes, and it moves but is never copied. Each
// kind of handle says in its traits what "no handle" is and how it closes,
// since the system's calls differ in both (CreateFileW gives
// INVALID_HANDLE_VALUE where CreateMutexExW gives null).

#include <cstdint>
#include <utility>

namespace varnelo::win {

/// INVALID_HANDLE_VALUE, which <windows.h> spells as a cast.
inline void* invalid_handle_value() { return reinterpret_cast<void*>(std::intptr_t(-1)); }

/// A handle that stands for something: neither null nor INVALID_HANDLE_VALUE,
/// the two values GetStdHandle gives for a stream the process has not.
inline bool is_usable(void* handle) {
    return handle != nullptr && handle != invalid_handle_value();
}

/// Holds one handle of the kind `Traits` describes: `Traits::invalid()`
/// gives the kind's "no handle", `Traits::close(handle)` closes one.
template <class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(void* handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    void* get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::invalid(); }

    /// Lets go of the handle without closing it.
    void* release() { return std::exchange(handle_, Traits::invalid()); }

    /// Closes the handle held, if any, and holds `handle` instead.
    void reset(void* handle = Traits::invalid()) {
        void* old = std::exchange(handle_, handle);
        if (old != Traits::invalid()) Traits::close(old);
    }

private:
    void* handle_ = Traits::invalid();
};

/// A file or folder opened by CreateFileW: INVALID_HANDLE_VALUE, CloseHandle.
struct FileHandleTraits {
    static void* invalid() { return invalid_handle_value(); }
    static void close(void* handle);
};
using FileHandle = UniqueHandle<FileHandleTraits>;

/// Any other kernel object (a mutex, a token, a process, a duplicated
/// handle): null, CloseHandle.
struct KernelHandleTraits {
    static void* invalid() { return nullptr; }
    static void close(void* handle);
};
using KernelHandle = UniqueHandle<KernelHandleTraits>;

/// A named mutex this process holds: null; ReleaseMutex, then CloseHandle.
struct HeldMutexTraits {
    static void* invalid() { return nullptr; }
    static void close(void* handle);
};
using HeldMutex = UniqueHandle<HeldMutexTraits>;

/// A listing opened by FindFirstFileExW: INVALID_HANDLE_VALUE, FindClose.
struct FindHandleTraits {
    static void* invalid() { return invalid_handle_value(); }
    static void close(void* handle);
};
using FindHandle = UniqueHandle<FindHandleTraits>;

/// Memory the system allocated for the caller (a SID text, a security
/// descriptor): null, LocalFree.
struct LocalMemoryTraits {
    static void* invalid() { return nullptr; }
    static void close(void* memory);
};
using LocalMemory = UniqueHandle<LocalMemoryTraits>;

}  // namespace varnelo::win
