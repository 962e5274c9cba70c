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
fi
exec wine "$@"
