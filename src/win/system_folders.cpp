#include "win/system_folders.hpp"

#include <windows.h>

#include "win/grow_buffer.hpp"

namespace varnelo::win {

std::expected<std::string, IoError> system_folder() {
    return read_growing_utf8(
        [](wchar_t* buffer, std::size_t size) { return GetSystemDirectoryW(buffer, UINT(size)); });
}

std::expected<std::string, IoError> windows_folder() {
    return read_growing_utf8(
        [](wchar_t* buffer, std::size_t size) { return GetWindowsDirectoryW(buffer, UINT(size)); });
}

bool runs_under_wow64() {
    // IsWow64Process says FALSE for a 32-bit process on Windows on ARM, which
    // has the same redirector; the newer call knows better, and Windows 7 to
    // 10 1703 lack it.
    using IsWow64Process2Call = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (FARPROC found = kernel ? GetProcAddress(kernel, "IsWow64Process2") : nullptr) {
        auto call = reinterpret_cast<IsWow64Process2Call>(reinterpret_cast<void*>(found));
        USHORT process_machine = IMAGE_FILE_MACHINE_UNKNOWN, native_machine = 0;
        if (call(GetCurrentProcess(), &process_machine, &native_machine))
            return process_machine != IMAGE_FILE_MACHINE_UNKNOWN;
    }
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace varnelo::win
