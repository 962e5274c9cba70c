// The login name the default record is built with, the default output
// folder that holds it, and the account's name as messages give it.
#include <gtest/gtest.h>

#include <string>

#include "config/default_config_win.hpp"
#include "log/debug_description.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "win/module.hpp"
#include "win/security_info.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

// The probe, which the test below starts as this program with
// VARNELO_LOGIN_PROBE set (see main): reports the login name, the default
// output folder and the account's name into the file that names.
int probe(const std::wstring& out) {
    std::expected<std::string, IoError> sid = win::process_user_sid();
    std::expected<std::string, IoError> account =
        sid ? win::account_name(*sid) : std::unexpected(sid.error());
    // Written aside and renamed, so the file appears only when complete.
    std::wstring part = out + L".part";
    write_file(part, current_login_name() + "\n" + default_config().output_path + "\n" +
                         (account ? *account : "error: " + error_text(account.error())) + "\n");
    return MoveFileExW(part.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

// Wine takes the login name from the Unix USER of the process that started
// it; a Windows child inherits its parent's, so the probe is started as a
// new Wine process through the Unix env program.
TEST(ConfigLoginName, NameComesFromTheUserTheProcessRunsAs) {
    if (!running_under_wine())
        GTEST_SKIP() << "Wine only: the login name is set through the Unix USER of a new Wine "
                        "process; Windows takes it from the signed-in account";
    const std::string loader = wine_loader();
    ASSERT_FALSE(loader.empty())
        << "WINELOADER is not set; run this test through tools/wine-run.sh";
    // The longest name Wine gives an account, one past the 256 characters a
    // buffer of that size holds with its terminating zero.
    const std::string names[] = {"user1", "Иванов Пётр", "ivan #2", std::string(256, 'u')};
    std::wstring dir = fresh_temp_dir(L"config-login");
    for (const std::string& name : names) {
        std::wstring out = dir + L"\\probe.txt";
        DeleteFileW(out.c_str());
        ProcessOptions o;
        o.command_line = L"Z:\\usr\\bin\\env \"USER=" + win::to_wide(name) +
                         L"\" \"VARNELO_LOGIN_PROBE=" + out + L"\" \"" + win::to_wide(loader) +
                         L"\" \"" + win::to_wide(win::module_file_name().value_or("")) + L"\"";
        ProcessResult r = run_process(o, 60000);
        // Wine does not track a Unix process it starts: its handle is
        // signalled at once, so the probe's file is waited for instead.
        std::optional<std::string> written = wait_for_file(out);
        ASSERT_TRUE(written) << name << ": the probe left no file\n" << r.out << r.err;
        // The account is the computer's: its name, a backslash, the login.
        const std::string& probed = *written;
        const std::string folder = name + "\nZ:\\Creo Settings TQR\\" + name + "_6_0\\NC_OUT\n";
        EXPECT_EQ(probed.substr(0, folder.size()), folder);
        const std::string account = probed.substr(std::min(folder.size(), probed.size()));
        EXPECT_TRUE(account.ends_with("\\" + name + "\n") && account.size() > name.size() + 2)
            << account;
    }
}

}  // namespace
}  // namespace varnelo::test

// Started with VARNELO_LOGIN_PROBE set, this program is the probe and runs no
// test; otherwise it runs its tests.
int main(int argc, char** argv) {
    wchar_t out[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"VARNELO_LOGIN_PROBE", out, MAX_PATH))
        return varnelo::test::probe(out);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
