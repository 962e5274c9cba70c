#!/bin/sh
# Runs a Windows program under Wine in the project's private prefix
# (build/wineprefix), quietly. Used as CMake's cross-compiling emulator.
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
export WINEPREFIX="${VARNELO_WINEPREFIX:-$ROOT/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi
exec wine "$@"
