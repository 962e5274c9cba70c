/*
 * Helpers a parent uses around CreateProcessW. environment_block merges the caller's environment
 * with the requested changes into a sorted block that ends in a double null. standard_streams
 * fills a STARTUPINFOW with the three handles. drain_pipe gives a pipe to a thread that copies it
 * into a string. Each thread owns its Reader and frees it itself once the pipe stops yielding
 * data.
 */
#include "support/child_io.hpp"

#include <map>

namespace varnelo::test {
namespace {

// Allocated per drain thread, which deletes it; sink and guard belong to the caller and must
// outlive the thread.
struct Reader {
    HANDLE pipe;
    std::string* sink;
    SRWLOCK* guard;
};

DWORD WINAPI drain(void* param) {
    auto* r = static_cast<Reader*>(param);
    char buf[4096];
    DWORD got = 0;
    // ReadFile fails once every write end of the pipe is closed, and a zero-byte read also stops
    // the loop.
    while (ReadFile(r->pipe, buf, sizeof buf, &got, nullptr) && got > 0) {
        if (r->guard) AcquireSRWLockExclusive(r->guard);
        r->sink->append(buf, got);
        if (r->guard) ReleaseSRWLockExclusive(r->guard);
    }
    delete r;
    return 0;
}

// Environment variable names compare case-insensitively on Windows.
struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    }
};

}  // namespace

std::wstring environment_block(const EnvironmentChanges& changes) {
    std::map<std::wstring, std::wstring, NoCase> vars;
    wchar_t* own = GetEnvironmentStringsW();
    // Each entry ends in its own null, and the empty entry after the last one ends the block.
    for (const wchar_t* p = own; *p; p += wcslen(p) + 1) {
        std::wstring entry = p;
        std::size_t eq = entry.find(L'=', 1);  // "=C:=C:\..." entries start with '='
        if (eq == std::wstring::npos) continue;
        vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    FreeEnvironmentStringsW(own);
    for (const auto& [name, value] : changes) {
        // Lookup is case-insensitive, so a change to PATH on an environment holding Path replaces
        // the value and keeps the name Path.
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    std::wstring block;
    for (const auto& [name, value] : vars) block += name + L"=" + value + L'\0';
    // The extra null ends the block.
    block += L'\0';
    return block;
}

STARTUPINFOW standard_streams(HANDLE in, HANDLE out, HANDLE err) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    return si;
}

HANDLE drain_pipe(HANDLE pipe, std::string& sink, SRWLOCK* guard) {
    auto* reader = new Reader{pipe, &sink, guard};
    HANDLE thread = CreateThread(nullptr, 0, drain, reader, 0, nullptr);
    // Without a thread, nothing else would free the Reader.
    if (!thread) delete reader;
    return thread;
}

}  // namespace varnelo::test
