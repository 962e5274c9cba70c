#!/bin/sh
# Runs each libFuzzer target of the host build for a bounded time, starting
# from its committed seeds, and fails on any finding; then shows the figures
# the other hostile-input tests printed in the last ctest runs (the YAML test
# suite agreement, the round trips through real programs). Usage:
#   tools/fuzz.sh [host build folder] [seconds per target] [windows build folder]
# Defaults: build/host, 20 s, build/windows. New inputs go to a scratch corpus
# in the build folder, so the committed seeds stay as they are; a finding is
# left there as a crash-, leak-, timeout- or oom- file and its path is printed.
set -eu
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
BUILD=${1:-$ROOT/build/host}
SECONDS_EACH=${2:-20}
WIN_BUILD=${3:-$ROOT/build/windows}
FUZZ_BIN="$BUILD/tests/host/fuzz"
SEEDS="$ROOT/tests/host/fuzz/corpus"
WORK="$BUILD/fuzz-work"

echo "== fuzzing, ${SECONDS_EACH} s per target"
status=0
for target in fuzz_config fuzz_command_line fuzz_child_command_line; do
    exe="$FUZZ_BIN/$target"
    if [ ! -x "$exe" ]; then
        echo "$target: not built in $BUILD" >&2
        status=1
        continue
    fi
    mkdir -p "$WORK/$target/corpus"
    rm -f "$WORK/$target"/crash-* "$WORK/$target"/leak-* "$WORK/$target"/timeout-* "$WORK/$target"/oom-*
    log="$WORK/$target/log.txt"
    if "$exe" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=0 -artifact_prefix="$WORK/$target/" \
        "$WORK/$target/corpus" "$SEEDS/$target" >"$log" 2>&1; then
        runs=$(sed -n 's/^Done \([0-9][0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
        if [ -n "$runs" ]; then
            echo "$target: $runs runs in ${SECONDS_EACH} s, no findings"
            continue
        fi
        echo "$target: no final run count in its log" >&2
    else
        echo "$target: FINDING" >&2
        grep -E 'FUZZ CHECK FAILED|ERROR: |SUMMARY: ' -A 1 "$log" | head -n 20 >&2 || true
        for artifact in "$WORK/$target"/crash-* "$WORK/$target"/leak-* "$WORK/$target"/timeout-* \
            "$WORK/$target"/oom-*; do
            if [ -f "$artifact" ]; then echo "  input: $artifact" >&2; fi
        done
    fi
    echo "  log: $log" >&2
    status=1
done

# ctest keeps the output of passed tests in its log only.
for run_log in "$BUILD/Testing/Temporary/LastTest.log" "$WIN_BUILD/Testing/Temporary/LastTest.log"; do
    if [ -f "$run_log" ]; then
        tr -d '\r' <"$run_log" |
            grep -a -E '^(YAML test suite|stand-in editor round trips|batch file round trips|cmd.exe round trips):' ||
            true
    fi
done
exit $status
