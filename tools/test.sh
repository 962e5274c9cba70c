#!/bin/sh
# Sets up, builds both presets and runs every test. The README's test command.
set -eu
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
cd "$ROOT"
sh tools/setup.sh

JOBS=$(nproc 2>/dev/null || echo 2)
export WINEPREFIX="$ROOT/build/wineprefix"
stop_wine() { WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

echo "== host build (clang-19, AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake --preset host >/dev/null
cmake --build --preset host -j "$JOBS"
ctest --preset host -j "$JOBS"

echo "== windows build (MinGW-w64), tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$JOBS"
ctest --preset windows
sh tools/fuzz.sh "$ROOT/build/host" 20 "$ROOT/build/windows"
