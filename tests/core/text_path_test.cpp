// The path rules: joining a folder and a name, the folder part of a path,
// and the drive-prefix test they rest on.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace varnelo::text
