// The 32-bit exe's system-folder rule: which paths go through the Sysnative
// alias, and where the alias is.
#include "process/native_system_folder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varnelo {
namespace {

// A 32-bit tool on 64-bit Windows reaches the files of the system folder
// through its Sysnative alias; nothing else moves.
TEST(ProcessNativeSystemFolder, SystemFolderPathsGoThroughTheAlias) {
    const std::string system = "C:\\Windows\\system32";
    const std::string native = "C:\\Windows\\Sysnative";
    struct Case {
        std::string path, system_folder, expected;
    };
    const Case cases[] = {
        {"C:\\Windows\\system32\\notepad.exe", system, "C:\\Windows\\Sysnative\\notepad.exe"},
        {"c:\\WINDOWS\\System32\\cmd.exe", system, "C:\\Windows\\Sysnative\\cmd.exe"},
        {"C:/Windows/system32/Wbem/x.exe", system, "C:\\Windows\\Sysnative/Wbem/x.exe"},
        {"C:\\Windows\\system32\\", system, "C:\\Windows\\Sysnative\\"},
        {"C:\\Windows\\system32", system, "C:\\Windows\\Sysnative"},
        // A system folder given with its final separator matches the same paths.
        {"C:\\Windows\\system32\\notepad.exe", system + "\\",
         "C:\\Windows\\Sysnative\\notepad.exe"},
        // Letter case aside as path names compare, beyond ASCII too.
        {"d:\\ОКНА\\System32\\cmd.exe", "D:\\Окна\\system32", "C:\\Windows\\Sysnative\\cmd.exe"},
        // Not in the system folder: as it is.
        {"C:\\Windows\\system32x\\a.exe", system, "C:\\Windows\\system32x\\a.exe"},
        {"C:\\Windows\\notepad.exe", system, "C:\\Windows\\notepad.exe"},
        {"C:\\Windows\\SysWOW64\\notepad.exe", system, "C:\\Windows\\SysWOW64\\notepad.exe"},
        {"D:\\Windows\\system32\\notepad.exe", system, "D:\\Windows\\system32\\notepad.exe"},
        {"C:\\Windows\\system3", system, "C:\\Windows\\system3"},
        // A separator of the folder is matched by a separator only.
        {"C:\\Windowsxsystem32\\a.exe", system, "C:\\Windowsxsystem32\\a.exe"},
        {"C:\\Windows\\system3\\\\a.exe", system, "C:\\Windows\\system3\\\\a.exe"},
        {"notepad", system, "notepad"},
        {"", system, ""},
        // An unknown system folder moves nothing.
        {"C:\\Windows\\system32\\notepad.exe", "", "C:\\Windows\\system32\\notepad.exe"},
        {"\\x.exe", "\\", "\\x.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " in " + c.system_folder);
        EXPECT_EQ(native_path(c.path, c.system_folder, native), c.expected);
    }
    // Without the alias (a 64-bit tool, or a 32-bit Windows) nothing moves.
    EXPECT_EQ(native_path("C:\\Windows\\system32\\notepad.exe", system, ""),
              "C:\\Windows\\system32\\notepad.exe");
}

// The alias is the Windows folder's; without a Windows folder there is none,
// rather than a "\Sysnative" on whatever drive is current.
TEST(ProcessNativeSystemFolder, TheAliasLiesInAKnownWindowsFolder) {
    EXPECT_EQ(sysnative_folder(true, "C:\\Windows"), "C:\\Windows\\Sysnative");
    EXPECT_EQ(sysnative_folder(true, "D:\\WINNT\\"), "D:\\WINNT\\Sysnative");
    EXPECT_EQ(sysnative_folder(false, "C:\\Windows"), "");
    EXPECT_EQ(sysnative_folder(true, ""), "");
    EXPECT_EQ(native_path("C:\\Windows\\system32\\notepad.exe", "C:\\Windows\\system32",
                          sysnative_folder(true, "")),
              "C:\\Windows\\system32\\notepad.exe");
}

}  // namespace
}  // namespace varnelo
