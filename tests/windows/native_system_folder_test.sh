#!/bin/sh
# The programs the tool takes from the Windows system folder are the native
# ones, for the 32-bit exe on 64-bit Windows too: there every open of System32
# is redirected to SysWOW64, and the tool goes through the Sysnative alias.
# Under Wine's 64-bit prefix the native folder is drive_c/windows/system32 and
# the 32-bit one drive_c/windows/syswow64, so a file is planted in one of them
# only, from the Unix side, and both exes must start the same:
#  - a fallback program that only the native folder holds is found and started;
#  - one that only SysWOW64 holds is not found, as the 64-bit exe does not see it;
#  - a batch file runs in the native cmd.exe (it reads PROCESSOR_ARCHITECTURE).
# Usage: native_system_folder_test.sh VARNELO_EXE STANDIN_EXE
set -u
EXE=$1
STANDIN=$2
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/../.." && pwd)
PREFIX=${VARNELO_WINEPREFIX:-$ROOT/build/wineprefix}
CONFIG_DIR="$PREFIX/drive_c/ProgramData/brenwick/Varnelo"
NATIVE="$PREFIX/drive_c/windows/system32"
WOW64="$PREFIX/drive_c/windows/syswow64"
NAME="varnelo-test-native-$$"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK" "$CONFIG_DIR"; rm -f "$NATIVE/$NAME.exe" "$WOW64/$NAME.exe"' EXIT
. "$ROOT/tests/windows/support/run_to_the_end.sh"
mkdir -p "$WORK/nc"
printf 'G0\n' >"$WORK/nc/part.nc"
failures=0

fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# The prefix exists before a file is planted in it.
sh "$ROOT/tools/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1
[ -d "$NATIVE" ] && [ -d "$WOW64" ] || {
    echo "no system32 and syswow64 in $PREFIX: not a 64-bit prefix"
    exit 1
}

# Runs the tool with the given fallback program and a CIMCO Edit that is
# missing, and what it starts, to their ends; the stand-in, when started,
# appends to $WORK/$2 (a file of each case's own).
run_with_fallback() {
    rm -rf "$CONFIG_DIR"
    mkdir -p "$CONFIG_DIR"
    printf 'cimco_path: C:\\none\\cimco.exe\nfallback_program: %s\noutput_path: Z:%s\nsupport_extensions: [nc]\nautoclose: true\n' \
        "$1" "$(printf '%s' "$WORK/nc" | tr / '\\\\')" >"$CONFIG_DIR/config.yml"
    run_to_the_end "$WORK/out" "$WORK/err" env STANDIN_LOG="Z:$WORK/$2" LANG=C.UTF-8 \
        sh "$ROOT/tools/wine-run.sh" "$EXE" -d
    [ "$status" -eq 0 ] || fail "$1: status $status ($(cat "$WORK/err"))"
}

# 1. Only the native system folder holds the program.
cp "$STANDIN" "$NATIVE/$NAME.exe"
run_with_fallback "$NAME" native.log
if [ -s "$WORK/native.log" ]; then
    grep -qF 'part.nc' "$WORK/native.log" || fail "native only: the stand-in did not get the NC program"
else
    fail "native only: the program in the native system folder was not started: $(cat "$WORK/out")"
fi
grep -qF 'Не удалось запустить резервной программой.' "$WORK/out" && fail "native only: reported as not started"
rm -f "$NATIVE/$NAME.exe"

# 2. Only SysWOW64 holds it: the 64-bit exe cannot see it, so neither may the 32-bit one.
cp "$STANDIN" "$WOW64/$NAME.exe"
run_with_fallback "$NAME" wow64.log
grep -qF 'Не удалось запустить резервной программой.' "$WORK/out" ||
    fail "SysWOW64 only: no failed start reported: $(cat "$WORK/out")"
grep -qF 'program not found' "$WORK/out" || fail "SysWOW64 only: not the lookup error: $(cat "$WORK/out")"
[ -e "$WORK/wow64.log" ] && fail "SysWOW64 only: the 32-bit twin was started"
rm -f "$WOW64/$NAME.exe"

# 3. A batch file runs in the native cmd.exe, which calls itself AMD64.
printf '@echo %%PROCESSOR_ARCHITECTURE%%>"%%~dp0arch.txt"\r\n' >"$WORK/fallback.bat"
run_with_fallback "Z:$(printf '%s' "$WORK/fallback.bat" | tr / '\\\\')" batch.log
if [ -s "$WORK/arch.txt" ]; then
    arch=$(tr -d '\r\n ' <"$WORK/arch.txt")
    [ "$arch" = AMD64 ] || fail "batch file: run by a cmd.exe of $arch, not the native one"
else
    fail "batch file: did not run: $(cat "$WORK/out")"
fi

if [ "$failures" -eq 0 ]; then
    echo "native_system_folder_test: all passed"
    exit 0
fi
echo "native_system_folder_test: $failures failed"
exit 1
