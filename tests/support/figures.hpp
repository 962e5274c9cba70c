#pragma once
// A test's figure (how much of a generated or outside corpus held up) is
// printed and also written to a file of its own in the build folder, so
// tools/fuzz.sh can show it without knowing how the test words its output.
// Used by host and Windows tests; the build folder comes from VARNELO_BUILD_DIR.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace varnelo::test {

/// The folder the figures go to: figures/ in the build folder.
inline std::filesystem::path figures_dir() {
    std::string build = VARNELO_BUILD_DIR;
#ifdef _WIN32
    // A Windows test run under Wine gets the Linux build path; Wine shows the
    // Linux root as drive Z:.
    if (build.starts_with('/')) build = "Z:" + build;
#endif
    return std::filesystem::path(build) / "figures";
}

// MinGW's C++ runtime formats as C99 does (%zu), not as msvcrt; its headers
// name that style.
#ifdef __MINGW_PRINTF_FORMAT
#define VARNELO_FIGURE_FORMAT __MINGW_PRINTF_FORMAT
#else
#define VARNELO_FIGURE_FORMAT printf
#endif

/// Prints one line like printf (the format ends in "\n") and writes the same
/// line to figures/<suite>.<test>.txt, replacing the one an earlier run left.
[[gnu::format(VARNELO_FIGURE_FORMAT, 1, 2)]] inline void print_figure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(n > 0 ? std::size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = figures_dir();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::filesystem::path file =
        dir / (std::string(test->test_suite_name()) + "." + test->name() + ".txt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << line;
    out.close();
    if (!out) ADD_FAILURE() << "cannot write the figure to " << file.string();
}

}  // namespace varnelo::test
