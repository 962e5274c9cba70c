// The guard around writing config.yml: held from creating the file to closing
// it, so that a console control event never ends the process in between.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "config/config_write_guard.hpp"
#include "config/store_win.hpp"
#include "support/files.hpp"
#include "win/wide.hpp"

namespace varnelo::test {
namespace {

// Long enough for a thread that is not held back to get on, on a busy
// machine or not; a guard that works holds it back however long this is.
constexpr DWORD HELD_BACK_MS = 300;

TEST(ConfigWriteGuard, IsHeldWhileTheFileIsOpen) {
    const std::string path = win::from_wide(fresh_temp_dir(L"write-guard") + L"\\config.yml");
    auto file = windows_config_files().create_new(path);
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE((*file)->write_once("cimco_path: x\n").has_value());

    std::atomic<bool> taken{false};
    std::thread ending([&] {
        std::lock_guard hold(config_write_guard());
        taken = true;
    });
    Sleep(HELD_BACK_MS);
    EXPECT_FALSE(taken) << "the process could end with the file half written";
    file->reset();  // closes it
    ending.join();
    EXPECT_TRUE(taken);
}

TEST(ConfigWriteGuard, NoFileIsMadeWhileAnEndingProcessHoldsIt) {
    const std::wstring path = fresh_temp_dir(L"write-guard") + L"\\config.yml";
    std::unique_lock hold(config_write_guard());
    std::atomic<bool> made{false};
    std::thread writer([&] {
        auto file = windows_config_files().create_new(win::from_wide(path));
        made = file.has_value();
    });
    Sleep(HELD_BACK_MS);
    EXPECT_FALSE(path_exists(path)) << "the file was made past the guard";
    hold.unlock();
    writer.join();
    EXPECT_TRUE(made);
}

}  // namespace
}  // namespace varnelo::test
