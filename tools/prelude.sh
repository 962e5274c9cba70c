# Sourced by every script in tools/ as `. "$(dirname -- "$0")/prelude.sh"`:
# the root folder, the job count and the one Wine prefix they all use (the
# 32-bit build's tests have their own).
#   VARNELO_WINEPREFIX  the prefix (default build/wineprefix); WINEPREFIX follows it,
#                       so a script and every program it runs under Wine agree
#   VARNELO_JOBS        parallel build and test jobs (default: the core count)
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
. "$ROOT/tools/wine-loaders.sh"
JOBS=${VARNELO_JOBS:-$(nproc 2>/dev/null || echo 2)}
VARNELO_WINEPREFIX=${VARNELO_WINEPREFIX:-$ROOT/build/wineprefix}
export VARNELO_WINEPREFIX
export WINEPREFIX="$VARNELO_WINEPREFIX"

# The 32-bit build's tests run in a prefix of their own, named by its
# toolchain file (cmake/mingw-w64-i686.cmake).
VARNELO_I686_WINEPREFIX="$ROOT/build/wineprefix-i686"

# Stops this prefix's own server only (or that of the prefix given), never any other Wine.
stop_wine() { WINEPREFIX="${1:-$VARNELO_WINEPREFIX}" wineserver -k >/dev/null 2>&1 || true; }

# Keeps this prefix's server (or that of the prefix given) running until
# stop_wine, once the prefix exists. Debian starts the server on demand with
# no grace time, so between two Wine programs it exits, and a program that
# starts as it goes now and then fails at once ("wine client error:0:
# recvmsg: Connection reset by peer"). Test runs hold it; pair with stop_wine.
# The first program makes the prefix if need be. A second server for the
# prefix refuses to start while one runs: one that is letting go ends within
# seconds and is waited for; one still running after 20 s is held already
# (by an earlier call of this run) and kept. The second program starts the
# prefix's services under the held server, so that they stay: services
# started by a test would keep its output open, and ctest would wait for
# them.
hold_wine() {
    VARNELO_WINEPREFIX="${1:-$VARNELO_WINEPREFIX}" sh "$ROOT/tools/wine-run.sh" cmd /c exit 0 \
        >/dev/null 2>&1 || true
    tries=0
    until WINEPREFIX="${1:-$VARNELO_WINEPREFIX}" wineserver -p >/dev/null 2>&1; do
        WINEPREFIX="${1:-$VARNELO_WINEPREFIX}" timeout 20 wineserver -w >/dev/null 2>&1 || return 0
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || return 0
    done
    VARNELO_WINEPREFIX="${1:-$VARNELO_WINEPREFIX}" sh "$ROOT/tools/wine-run.sh" cmd /c exit 0 \
        >/dev/null 2>&1 || true
}
