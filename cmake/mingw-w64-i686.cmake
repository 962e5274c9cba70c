# Cross build for 32-bit Windows (x86) with Debian's MinGW-w64 (posix threads
# flavour): the same exe as the 64-bit build, for PCs that run a 32-bit Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# One file to copy: libstdc++, libgcc and winpthread go into the exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The 32-bit tests run in a prefix of their own (64-bit Wine, the exe under
# WoW64 as on a 64-bit Windows), so they never share the fixed configuration
# folder with a run of the 64-bit tests, and through Wine's 32-bit loader.
get_filename_component(VARNELO_TEST_WINEPREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/wineprefix-i686" ABSOLUTE)
set(VARNELO_TEST_WINE_ENV "VARNELO_WINEPREFIX=${VARNELO_TEST_WINEPREFIX}" "VARNELO_WINE_BITS=32")
set(CMAKE_CROSSCOMPILING_EMULATOR
    env ${VARNELO_TEST_WINE_ENV} "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh")
