#!/bin/sh
# Sets up, checks the format, builds the host and both Windows presets (x64
# and i686) with warnings as errors and runs every test, the Windows tests of
# both also from the test package, then fuzzes.
# The README's test command. --no-fuzz leaves out the fuzzing, for a quicker
# run by hand; the README command and CI run everything.
# Where this Linux cannot execute 32-bit programs (tools/probe-32bit.sh;
# VARNELO_NO_32BIT=1 makes it so anywhere), the 32-bit build is still built
# and its files checked, but its tests under Wine and the test package's x86
# half are not run: a line says so, and the closing summary repeats it.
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
SUMMARY=""
summary() {
    SUMMARY="$SUMMARY$1
"
}

echo "== format (clang-format-14, .clang-format)"
sh tools/format.sh --check
summary "format: as clang-format-14 makes it"

echo "== host build (clang-19, AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake --preset host -DVARNELO_WERROR=ON >/dev/null
cmake --build --preset host -j "$JOBS"
ctest --preset host -j "$JOBS"
summary "host: built; all its tests passed"

echo "== windows build (MinGW-w64), tests under Wine"
cmake --preset windows -DVARNELO_WERROR=ON >/dev/null
cmake --build --preset windows -j "$JOBS"
hold_wine
ctest --preset windows
summary "windows: built; all its tests passed"

echo "== windows-i686 build (MinGW-w64 for 32-bit Windows), tests under Wine's 32-bit side"
cmake --preset windows-i686 -DVARNELO_WERROR=ON >/dev/null
cmake --build --preset windows-i686 -j "$JOBS"
NOT_RUN_FILE=build/windows-i686/tests-not-run.txt
[ -f "$NOT_RUN_FILE" ] || hold_wine "$VARNELO_I686_WINEPREFIX"
ctest --preset windows-i686
if [ -f "$NOT_RUN_FILE" ]; then
    # Written when the preset was configured: the probe's reason, then the names.
    why=$(head -n 1 "$NOT_RUN_FILE")
    not_run=$(tail -n +2 "$NOT_RUN_FILE" | grep -c .)
    total=$(ctest --preset windows-i686 -N | sed -n 's/^Total Tests: //p')
    line="windows-i686: built; $not_run of its $total tests were not run: $why"
    echo "$line"
    echo "  not run: $(tail -n +2 "$NOT_RUN_FILE" | tr '\n' ' ')"
    echo "  the other $((total - not_run)) only read the files the build made, and passed"
    summary "$line; the other $((total - not_run)) passed"
else
    summary "windows-i686: built; all its tests passed"
fi

echo "== the release: both zips beside their SHA-256 sums, which sha256sum -c must accept"
cmake --build --preset windows --target release
(cd build/windows/release && sha256sum -c ./*-SHA256SUMS.txt)
summary "release: both zips and their sums in build/windows/release; sha256sum -c accepts them"

echo "== the test package (x64 and x86 halves) under Wine, from a copy outside the build tree"
sh tools/test-package.sh "$ROOT/build/windows" full killed refused
if why=$(sh tools/probe-32bit.sh); then
    summary "test package: both halves passed, and the configuration came back each time"
else
    summary "test package: the x64 half passed, and the configuration came back each time; the x86 half was not run: $why"
fi
if [ -n "$fuzz" ]; then
    sh tools/fuzz.sh "$ROOT/build/host" 20 "$ROOT/build/windows"
    summary "fuzzing: no findings"
else
    summary "fuzzing: left out (--no-fuzz)"
fi

echo "== summary"
printf '%s' "$SUMMARY"
