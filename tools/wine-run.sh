#!/bin/sh
# Runs a Windows program under Wine in the project's private prefix
# (VARNELO_WINEPREFIX, build/wineprefix by default), quietly, through the
# loader VARNELO_WINE_BITS names (64 by default; the 32-bit build's runs say
# 32). Used as CMake's cross-compiling emulator.
. "$(dirname -- "$0")/prelude.sh"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="$WINE_DLL_OVERRIDES"
# The prefix is 64-bit: it is made and updated by the 64-bit loader, which
# runs on every x86-64 Linux.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    WINELOADER=$WINE64_LOADER "$WINE64_LOADER" wineboot.exe -i >/dev/null 2>&1
    wineserver -w
elif [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] &&
    grep -q '^#arch=win64' "$WINEPREFIX/system.reg" && can_run_32bit >/dev/null; then
    # A 64-bit prefix made before wine32 was installed (or where it could not
    # run) cannot run the 32-bit build's programs until it is updated.
    WINELOADER=$WINE64_LOADER "$WINE64_LOADER" wineboot.exe -u >/dev/null 2>&1
    wineserver -w
fi
# Wine starts a program of the other width through the loader beside this
# one; the tests that start Wine themselves take WINELOADER from here.
WINELOADER=$(wine_loader)
export WINELOADER
exec "$WINELOADER" "$@"
