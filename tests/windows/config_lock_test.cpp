// The load lock: the mutex every run of every user shares, and how long a
// run waits when another program holds its names.
#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>
#include <winternl.h>

#include <functional>
#include <string>
#include <vector>

#include "log/debug_description.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "win/named_lock.hpp"
#include "win/os_error.hpp"

namespace varnelo::test {
namespace {

constexpr DWORD WAIT_AND_RELEASE = SYNCHRONIZE | MUTEX_MODIFY_STATE;

std::wstring test_lock_name(const wchar_t* what) {
    return L"Local\\varnelo-test-" + std::wstring(what) + L"-" +
           std::to_wstring(GetCurrentProcessId());
}

// The rights a handle was granted, as the system keeps them.
std::optional<ACCESS_MASK> granted_access(HANDLE handle) {
    using Query = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    PUBLIC_OBJECT_BASIC_INFORMATION info{};
    if (!query || query(handle, ObjectBasicInformation, &info, sizeof info, nullptr) != 0)
        return std::nullopt;
    return info.GrantedAccess;
}

TEST(ConfigLock, MutexLetsEveryUserWaitAndReleaseNothingMore) {
    const std::wstring name = test_lock_name(L"descriptor");
    std::expected<win::NamedLock, IoError> lock = win::NamedLock::acquire(name, 0);
    ASSERT_TRUE(lock.has_value());
    // A handle of the test's own to read the descriptor with: the lock's
    // handle has no right to read it, the creator (its owner) has.
    HANDLE reader = OpenMutexW(READ_CONTROL, FALSE, name.c_str());
    ASSERT_NE(reader, nullptr) << GetLastError();
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(reader, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    ASSERT_NE(dacl, nullptr) << "no access list: every user would get every right";

    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof everyone;
    ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size));
    ASSERT_EQ(dacl->AceCount, 1u);
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Mask, WAIT_AND_RELEASE);
    EXPECT_TRUE(EqualSid(&allowed->SidStart, everyone)) << "the entry is not for Everyone";
    LocalFree(descriptor);
    CloseHandle(reader);
}

TEST(ConfigLock, HandleHoldsWaitAndReleaseRightsOnly) {
    struct Case {
        const wchar_t* what;
        bool made_before;  // by another program, with the default descriptor
    };
    for (const Case& c : {Case{L"fresh", false}, Case{L"existing", true}}) {
        const std::wstring name = test_lock_name(c.what);
        HANDLE other = c.made_before ? CreateMutexW(nullptr, FALSE, name.c_str()) : nullptr;
        std::expected<win::NamedLock, IoError> lock = win::NamedLock::acquire(name, 0);
        ASSERT_TRUE(lock.has_value()) << c.what;
        // Asking an existing mutex for all rights is what another user's run
        // is refused.
        EXPECT_EQ(granted_access(lock->handle()), WAIT_AND_RELEASE) << c.what;
        if (other) CloseHandle(other);
    }
}

struct Squatter {
    const char* what;
    // Makes an object of the lock's name.
    std::function<HANDLE(const wchar_t*)> take;
    bool takes_local;    // the Local\ name too, or the Global\ one only
    std::string reason;  // the debug records' reason
    bool waits;
};

class ConfigLockRun : public ::testing::Test {
protected:
    void SetUp() override { clean_config_dir(); }
    void TearDown() override { clean_config_dir(); }
};

TEST_F(ConfigLockRun, NamesHeldByAnotherProgramCostAboutTwoSecondsAndAreLogged) {
    auto held_mutex = [](const wchar_t* name) { return CreateMutexW(nullptr, TRUE, name); };
    const std::string ran_out = "the wait ran out";
    const Squatter squatters[] = {
        {"both names held by another program", held_mutex, true, ran_out, true},
        {"both names taken by objects of another kind",
         [](const wchar_t* name) { return CreateEventW(nullptr, TRUE, FALSE, name); }, true,
         error_text(win::os_error(ERROR_INVALID_HANDLE)), false},
        // The run is guarded by its session's name then; nothing more is told.
        {"the global name held", held_mutex, false, ran_out, true},
    };
    for (const Squatter& s : squatters) {
        SCOPED_TRACE(s.what);
        clean_config_dir();
        std::vector<const wchar_t*> names = {L"Global\\brenwick-varnelo-config"};
        if (s.takes_local) names.push_back(L"Local\\brenwick-varnelo-config");
        std::vector<HANDLE> taken;
        for (const wchar_t* name : names) {
            HANDLE h = s.take(name);
            ASSERT_NE(h, nullptr) << GetLastError();
            taken.push_back(h);
        }
        ProcessOptions o;
        o.command_line = varnelo_command(L"-d");
        const ULONGLONG start = GetTickCount64();
        ProcessResult r = run_process(o, 60000);
        const ULONGLONG took = GetTickCount64() - start;
        for (HANDLE h : taken) CloseHandle(h);

        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0u) << r.err;
        // Both names held at once must not cost twenty seconds; the bound is
        // far above the two seconds meant, for a busy machine.
        EXPECT_LT(took, 15000u);
        if (s.waits) {
            EXPECT_GE(took, 1500u) << "the held lock was not waited for";
        }
        const std::string lock = "[DEBUG varnelo] config lock ";
        std::string records = lock + "Global\\brenwick-varnelo-config not held: " + s.reason + "\n";
        if (s.takes_local)
            records += lock + "Local\\brenwick-varnelo-config not held: " + s.reason +
                       "; loading unguarded\n";
        records += "[DEBUG varnelo] file not exists\n";
        EXPECT_TRUE(r.out.starts_with(records)) << r.out;
        // The load goes on as any other.
        EXPECT_TRUE(path_exists(CONFIG_FILE_W));
    }
}

// -r waits for the same lock as the load, after it: with both names held by
// another program, the reset waits too and says so.
TEST_F(ConfigLockRun, ResetWaitsForTheLockToo) {
    std::vector<HANDLE> taken;
    for (const wchar_t* name :
         {L"Global\\brenwick-varnelo-config", L"Local\\brenwick-varnelo-config"}) {
        HANDLE h = CreateMutexW(nullptr, TRUE, name);
        ASSERT_NE(h, nullptr) << GetLastError();
        taken.push_back(h);
    }
    write_file(CONFIG_FILE_W, "a: [\n");  // loaded first, with its error; then deleted
    ProcessOptions o;
    o.command_line = varnelo_command(L"-r -d");
    ProcessResult r = run_process(o, 60000);
    for (HANDLE h : taken) CloseHandle(h);

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1u) << r.err;
    const std::string lock = "[DEBUG varnelo] config lock ";
    auto waited = [&](const std::string& doing) {
        return lock + "Global\\brenwick-varnelo-config not held: the wait ran out\n" + lock +
               "Local\\brenwick-varnelo-config not held: the wait ran out; " + doing +
               " unguarded\n";
    };
    EXPECT_EQ(r.out, waited("loading") + waited("resetting") +
                         "[DEBUG varnelo] Сброс конфигурации.\n"
                         "[INFO  varnelo] Cброс конфигурации.\n");
    EXPECT_FALSE(path_exists(CONFIG_FILE_W));
}

TEST_F(ConfigLockRun, FreeLockIsTakenSilently) {
    ProcessOptions o;
    o.command_line = varnelo_command(L"-d");
    ProcessResult r = run_process(o);
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out.find("config lock"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace varnelo::test
