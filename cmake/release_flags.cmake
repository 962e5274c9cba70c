# How every target of a Release build is compiled and linked: small, and the
# same bytes from the same sources in any folder at any time. For every
# target alike, so that the tests and the benchmark run the code as shipped.

set(varnelo_gnu_like "$<COMPILE_LANG_AND_ID:C,GNU,Clang>,$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>")
set(varnelo_release "$<CONFIG:Release,MinSizeRel>")

# Optimised for size: the run's time goes to system calls, not to its own
# code (tools/bench.sh holds discovery to the bare listing loop). Each
# function and object in a section of its own, so that the linker drops what
# nothing calls. -Os comes after the -O3 of CMake's Release flags and wins.
add_compile_options(
  "$<$<AND:${varnelo_release},$<OR:${varnelo_gnu_like}>>:-Os;-ffunction-sections;-fdata-sections>")
add_link_options(
  "$<$<AND:${varnelo_release},$<LINK_LANG_AND_ID:CXX,GNU,Clang>>:-Wl,--gc-sections>")

# No path of the machine that built it: file names that reach the binary
# (__FILE__, debug information) are written relative to the source or build
# folder. The build folder is often inside the source folder, so it comes
# last: the compiler tries the last mapping first. Debug builds keep full
# paths, for the debugger and the sanitizers' reports.
add_compile_options(
  "$<$<AND:${varnelo_release},$<OR:${varnelo_gnu_like}>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=;-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")

# No link time in the PE header: its time stamp is zero. (The strip on the
# way into the release zip is told the same, see package.cmake.)
if(WIN32)
  add_link_options("$<$<LINK_LANG_AND_ID:CXX,GNU,Clang>:-Wl,--no-insert-timestamp>")
endif()
