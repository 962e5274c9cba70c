#!/bin/sh
# Sets up, builds varnelo.exe and shows it under Wine.
set -eu
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
cd "$ROOT"
sh tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" --target varnelo standin_editor
export WINEPREFIX="$ROOT/build/wineprefix"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
sh tools/wine-run.sh build/windows/varnelo.exe --version
sh tools/wine-run.sh build/windows/varnelo.exe --help
