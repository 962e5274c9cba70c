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
