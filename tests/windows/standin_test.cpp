// The stand-in editor itself: what it records is what the child's own C
// runtime parsed, which later tests rely on.
#include <gtest/gtest.h>

#include "support/files.hpp"
#include "support/process.hpp"

namespace varnelo::test {
namespace {

TEST(StandinEditor, RecordsRawCommandLineAndParsedArguments) {
    std::wstring dir = fresh_temp_dir(L"standin");
    std::wstring log = dir + L"\\log.txt";
    ProcessOptions o;
    o.command_line = L"\"" + build_file(L"standin_editor.exe") + L"\" \"a b\" c\\\\\\\"d";
    o.env = {{L"STANDIN_LOG", log}};
    ProcessResult r = run_process(o);
    ASSERT_EQ(r.exit_code, 0u);
    std::string text = read_file(log);
    EXPECT_NE(text.find("argc=3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("argv=a b\n"), std::string::npos) << text;
    EXPECT_NE(text.find("argv=c\\\\\"d\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace varnelo::test
