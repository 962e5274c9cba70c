#!/bin/sh
# Runs a Windows program under Wine in the project's private prefix
# (VARNELO_WINEPREFIX, build/wineprefix by default), quietly. Used as CMake's
# cross-compiling emulator.
. "$(dirname -- "$0")/prelude.sh"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
elif [ -x /usr/lib/wine/wine ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] &&
    grep -q '^#arch=win64' "$WINEPREFIX/system.reg"; then
    # A 64-bit prefix made before wine32 was installed cannot run the 32-bit
    # build's programs (nor the test package's runner) until it is updated.
    wineboot -u >/dev/null 2>&1
    wineserver -w
fi
exec wine "$@"
