#include "win/process.hpp"

#include <windows.h>

#include "win/os_error.hpp"

namespace varnelo::win {
namespace {

// An inheritable duplicate of one of the tool's standard handles; null when
// the tool has none, which leaves the child without that stream too.
HANDLE inheritable_copy(DWORD which) {
    HANDLE own = GetStdHandle(which);
    if (own == nullptr || own == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE copy = nullptr;
    HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, own, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) return nullptr;
    return copy;
}

}  // namespace

std::expected<StartedProcess, IoError> create_process(const std::wstring& application,
                                                      std::wstring command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable_copy(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable_copy(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable_copy(STD_ERROR_HANDLE);

    PROCESS_INFORMATION info{};
    BOOL ok = CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &info);
    // Read the error before CloseHandle can change it.
    std::expected<StartedProcess, IoError> result = StartedProcess{};
    if (!ok) result = std::unexpected(last_os_error());

    for (HANDLE copy : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (copy) CloseHandle(copy);
    if (ok) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    return result;
}

}  // namespace varnelo::win
