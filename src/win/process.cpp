#include "win/process.hpp"

#include <windows.h>

#include "win/os_error.hpp"
#include "win/unique_handle.hpp"

namespace varnelo::win {
namespace {

// An inheritable duplicate of one of the tool's standard handles; none when
// the tool has none, which leaves the child without that stream too.
KernelHandle inheritable_copy(DWORD which) {
    HANDLE own = GetStdHandle(which);
    if (!is_usable(own)) return {};
    HANDLE copy = nullptr;
    HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, own, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) return {};
    return KernelHandle(copy);
}

}  // namespace

std::expected<StartedProcess, IoError> create_process(const std::wstring& application,
                                                      std::wstring command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Held until the child has been created, then closed: it has its own.
    const KernelHandle input = inheritable_copy(STD_INPUT_HANDLE);
    const KernelHandle output = inheritable_copy(STD_OUTPUT_HANDLE);
    const KernelHandle error = inheritable_copy(STD_ERROR_HANDLE);
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = error.get();

    PROCESS_INFORMATION info{};
    BOOL ok = CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &info);
    // The error is read before the handles close, which could change it.
    if (!ok) return std::unexpected(last_os_error());
    // The tool lets go of the child at once: both close on return.
    const KernelHandle thread(info.hThread);
    const KernelHandle process(info.hProcess);
    return StartedProcess{};
}

}  // namespace varnelo::win
