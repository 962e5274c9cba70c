#!/bin/sh
# Sets up, checks the format, builds the host and both Windows presets (x64
# and i686) with warnings as errors and runs every test, the Windows tests of
# both also from the test package, then fuzzes.
# The README's test command. --no-fuzz leaves out the fuzzing, for a quicker
# run by hand; the README command and CI run everything.
set -eu
. "$(dirname -- "$0")/prelude.sh"
cd "$ROOT"
fuzz=1
for arg in "$@"; do
    case "$arg" in
        --no-fuzz) fuzz="" ;;
        *) echo "usage: tools/test.sh [--no-fuzz]" >&2; exit 2 ;;
    esac
done
sh tools/setup.sh
trap 'stop_wine; stop_wine "$VARNELO_I686_WINEPREFIX"' EXIT

echo "== format (clang-format-14, .clang-format)"
sh tools/format.sh --check

echo "== host build (clang-19, AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake --preset host -DVARNELO_WERROR=ON >/dev/null
cmake --build --preset host -j "$JOBS"
ctest --preset host -j "$JOBS"

echo "== windows build (MinGW-w64), tests under Wine"
cmake --preset windows -DVARNELO_WERROR=ON >/dev/null
cmake --build --preset windows -j "$JOBS"
ctest --preset windows

echo "== windows-i686 build (MinGW-w64 for 32-bit Windows), tests under Wine's 32-bit side"
cmake --preset windows-i686 -DVARNELO_WERROR=ON >/dev/null
cmake --build --preset windows-i686 -j "$JOBS"
ctest --preset windows-i686

echo "== the test package (x64 and x86 halves) under Wine, from a copy outside the build tree"
sh tools/test-package.sh "$ROOT/build/windows" full killed refused
if [ -n "$fuzz" ]; then
    sh tools/fuzz.sh "$ROOT/build/host" 20 "$ROOT/build/windows"
fi
