// Whether this process's opens of the system folder land in SysWOW64: a
// 32-bit process on 64-bit Windows, x64 or ARM. IsWow64Process says FALSE for
// a 32-bit process on Windows on ARM; WOW64 still gives such a process the
// native architecture in PROCESSOR_ARCHITEW6432.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "win/system_folders.hpp"

namespace varnelo {
namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t value[64] = {};
    DWORD n = GetEnvironmentVariableW(name, value, DWORD(std::size(value)));
    return n > 0 && n < std::size(value) ? std::wstring(value, n) : std::wstring();
}

TEST(WinSystemFolders, AThirtyTwoBitProcessOnAnySixtyFourBitWindowsIsRedirected) {
    if (sizeof(void*) == 8) {
        EXPECT_FALSE(win::runs_under_wow64());
        return;
    }
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    const bool on_arm = environment(L"PROCESSOR_ARCHITEW6432") == L"ARM64";
    EXPECT_EQ(win::runs_under_wow64(), wow64 || on_arm)
        << "IsWow64Process: " << wow64 << ", PROCESSOR_ARCHITEW6432 ARM64: " << on_arm;
}

}  // namespace
}  // namespace varnelo
