#include "win/random_bits.hpp"

#include <windows.h>

namespace varnelo::win {

std::uint64_t random_bits() {
    // RtlGenRandom has no import library: ADVAPI32, which the exe imports
    // already, offers it as SystemFunction036, from Windows XP on.
    using Generate = BOOLEAN(WINAPI*)(PVOID, ULONG);
    HMODULE advapi = GetModuleHandleW(L"advapi32.dll");
    auto generate = advapi ? reinterpret_cast<Generate>(reinterpret_cast<void*>(
                                 GetProcAddress(advapi, "SystemFunction036")))
                           : nullptr;
    std::uint64_t bits = 0;
    if (generate && generate(&bits, sizeof bits)) return bits;
    return (std::uint64_t(GetCurrentProcessId()) << 32) ^ GetTickCount64();
}

}  // namespace varnelo::win
