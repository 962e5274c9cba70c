// The path rules: joining a folder and a name, the folder part of a path,
// the drive-prefix test they rest on, and when two path names are the same.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/path.hpp"

namespace varnelo::text {
namespace {

TEST(TextPath, JoinPutsASeparatorOnlyWhereNeeded) {
    struct Case {
        std::string folder;
        std::string path;
    };
    const Case cases[] = {
        {"C:\\NC_OUT", "C:\\NC_OUT\\p.nc"},
        {"C:\\NC_OUT\\", "C:\\NC_OUT\\p.nc"},
        {"C:\\NC_OUT/", "C:\\NC_OUT/p.nc"},
        {"C:", "C:p.nc"},  // bare drive: its current folder
        {"z:", "z:p.nc"},
        {"C:\\", "C:\\p.nc"},
        {"1:", "1:\\p.nc"},  // not a drive letter
        {"CC:", "CC:\\p.nc"},
        {"out", "out\\p.nc"},
        {"..", "..\\p.nc"},
        {"\\\\server\\share", "\\\\server\\share\\p.nc"},
        {"Z:\\Creo Settings TQR\\ДЕТАЛИ", "Z:\\Creo Settings TQR\\ДЕТАЛИ\\p.nc"},
    };
    for (const Case& c : cases) EXPECT_EQ(join_path(c.folder, "p.nc"), c.path) << c.folder;
}

TEST(TextPath, ParentFolderKeepsItsSeparator) {
    EXPECT_EQ(parent_folder("C:\\tool\\varnelo.exe"), "C:\\tool\\");
    EXPECT_EQ(parent_folder("C:\\varnelo.exe"), "C:\\");
    EXPECT_EQ(parent_folder("Z:/b/varnelo.exe"), "Z:/b/");
    EXPECT_EQ(parent_folder("varnelo.exe"), "");
}

TEST(TextPath, DrivePrefixes) {
    const std::pair<std::string_view, bool> cases[] = {
        {"C:", true},  {"z:\\x", true}, {"C:name.exe", true}, {"1:", false},
        {"ж:", false}, {"C", false},    {"\\\\s\\x", false},
    };
    for (auto [path, drive] : cases) EXPECT_EQ(has_drive_prefix(path), drive) << path;
    EXPECT_TRUE(is_bare_drive(std::string_view("c:")));
    EXPECT_FALSE(is_bare_drive(std::string_view("c:\\")));
    EXPECT_TRUE(has_drive_prefix(std::u16string_view(u"D:\\x")));
}

// Letter case aside, beyond ASCII too, and "\" and "/" alike; a byte that
// is no UTF-8 equals only itself, never the U+FFFD it decodes as.
TEST(TextPath, PathNamesIgnoreCase) {
    struct Same {
        std::string a, b;
        bool same;
    };
    const Same names[] = {
        {"C:\\NC_OUT", "c:\\nc_out", true},
        {"Z:\\ДЕТАЛИ", "z:\\детали", true},
        {"C:/Windows/", "C:\\windows\\", true},
        {"C:\\NC", "C:\\NC_OUT", false},
        {"C:\\NC_OUT", "C:\\NC", false},
        {"C:\\NC_OUT", "C:\\NC_OUX", false},
        {"a\xff", "a\xff", true},
        {"a\xff", "a\xfe", false},
        {"a\xff", "a\xef\xbf\xbd", false},
        {"a\xef\xbf\xbd", "a\xff", false},
        {"a\xef\xbf\xbd", "a\xef\xbf\xbd", true},
    };
    for (const Same& n : names) EXPECT_EQ(same_path_name(n.a, n.b), n.same) << n.a << " ~ " << n.b;

    // How much of the path the prefix names, in the path's own bytes.
    EXPECT_EQ(path_name_prefix("c:/WINDOWS/System32/cmd.exe", "C:\\Windows\\system32"), 19u);
    EXPECT_EQ(path_name_prefix("Z:\\ДЕТАЛИ\\p.nc", "z:\\детали"), 15u);
    EXPECT_EQ(path_name_prefix("C:\\Win", "C:\\Windows"), std::nullopt);
    EXPECT_EQ(path_name_prefix("C:\\Windows", "C:\\Winx"), std::nullopt);
    EXPECT_EQ(path_name_prefix("C:\\Windows", ""), 0u);

    struct Ends {
        std::string path, suffix;
        bool ends;
    };
    // "a.bаt" has a Cyrillic "а"; "\x80.BAT" begins inside a character.
    const Ends ends[] = {
        {"PART.BAT", ".bat", true},   {"деталь.Cmd", ".cmd", true}, {".bat", ".bat", true},
        {"bat", ".bat", false},       {"x.ba", ".bat", false},      {"a.bat.txt", ".bat", false},
        {"a.bаt", ".bat", false},     {"1 ДЕТАЛЬ", "деталь", true}, {"ДЕТАЛЬ", "деталь", true},
        {"ДЕТАЛЬ", "xдеталь", false}, {"a\xff.exe", ".EXE", true},  {"\x80.BAT", "x.bat", false},
    };
    for (const Ends& e : ends)
        EXPECT_EQ(ends_with_path_name(e.path, e.suffix), e.ends) << e.path << " ~ " << e.suffix;
}

}  // namespace
}  // namespace varnelo::text
