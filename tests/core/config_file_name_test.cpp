// How messages name the configuration file, seen from different folders.
#include <gtest/gtest.h>

#include <string>

#include "config/app_config.hpp"
#include "config/file_name.hpp"

namespace varnelo {
namespace {

TEST(ConfigFileName, RelativeOnTheSameDrive) {
    struct Case {
        std::string cwd;
        std::string file;
        std::string expected;
    };
    const std::string config(CONFIG_PATH);
    const Case cases[] = {
        {"C:\\Users\\user1", config, "..\\..\\ProgramData\\brenwick\\Varnelo\\config.yml"},
        {"C:\\ProgramData\\brenwick\\Varnelo", config, "config.yml"},
        {"C:\\ProgramData\\brenwick\\Varnelo\\", config, "config.yml"},
        {"Z:\\tmp", config, config},
        {"C:\\", config, "ProgramData\\brenwick\\Varnelo\\config.yml"},
        {"C:", config, "ProgramData\\brenwick\\Varnelo\\config.yml"},
        {"C:\\Users\\", config, "..\\ProgramData\\brenwick\\Varnelo\\config.yml"},
        {"C:\\ProgramData", config, "brenwick\\Varnelo\\config.yml"},
        {"C:\\ProgramData\\brenwick\\Varnelo\\old", config, "..\\config.yml"},
        {"C:\\ProgramData\\brenwick\\Varnelo\\a\\b", config, "..\\..\\config.yml"},
        // Windows folder names ignore letter case, drive letters too.
        {"c:\\programdata\\BRENWICK", config, "Varnelo\\config.yml"},
        {"C:\\ProgramData\\Бренвик", "C:\\ProgramData\\бренвик\\config.yml", "config.yml"},
        // A folder whose name only begins like the file's folder is not shared.
        {"C:\\ProgramData\\brenwick\\Varnelo2", config, "..\\Varnelo\\config.yml"},
        {"C:\\ProgramDataX", config, "..\\ProgramData\\brenwick\\Varnelo\\config.yml"},
        {"C:/Users/user1", config, "..\\..\\ProgramData\\brenwick\\Varnelo\\config.yml"},
        {"C:\\Users\\\\user1\\", config, "..\\..\\ProgramData\\brenwick\\Varnelo\\config.yml"},
        {"D:\\ProgramData\\brenwick\\Varnelo", config, config},
        {"\\\\server\\share\\work", config, config},
        {"\\\\server\\share\\work", "\\\\SERVER\\Share\\cfg\\config.yml", "..\\cfg\\config.yml"},
        {"\\\\server\\other", "\\\\server\\share\\config.yml", "\\\\server\\share\\config.yml"},
        // Only two separators begin a server's share, and only with its name and the share's.
        {"\\\\server\\share", "\\\\server\\share\\cfg\\config.yml", "cfg\\config.yml"},
        {"\\\\server", "\\\\server\\share\\config.yml", "\\\\server\\share\\config.yml"},
        {"\\\\server\\share\\work", "\\\\other\\share\\cfg\\config.yml",
         "\\\\other\\share\\cfg\\config.yml"},
        {"\\server\\share\\work", "\\\\server\\share\\cfg\\config.yml",
         "\\\\server\\share\\cfg\\config.yml"},
        {"a\\server\\work", "\\\\a\\server\\cfg\\config.yml", "\\\\a\\server\\cfg\\config.yml"},
        // No current folder known: the full path.
        {"", config, config},
        // A current folder that is the file itself has no useful relative name.
        {config, config, config},
        {config + "\\inside", config, config},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_name_in_messages(c.file, c.cwd), c.expected) << "cwd " << c.cwd;
}

}  // namespace
}  // namespace varnelo
