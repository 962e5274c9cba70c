#pragma once
// A test's figure (how much of a generated or outside corpus held up) is
// printed and also written to a file of its own in the build folder, so
// tools/fuzz.sh can show it without knowing how the test words its output.
// Used by host tests (the build folder comes from VARNELO_BUILD_DIR) and by
// Windows tests (the folder of varnelo.exe, found at run time).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace varnelo::test {

#ifdef _WIN32
/// Under test_root(), from the Windows tests' support (support/process.cpp).
std::wstring build_file(const std::wstring& name);

/// The folder the figures go to: figures\ beside varnelo.exe, in the build
/// folder or in the unpacked test package alike.
inline std::filesystem::path figures_dir() { return build_file(L"figures"); }
#else
/// The folder the figures go to: figures/ in the build folder.
inline std::filesystem::path figures_dir() {
    return std::filesystem::path(VARNELO_BUILD_DIR) / "figures";
}
#endif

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
