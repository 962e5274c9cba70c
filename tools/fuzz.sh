#!/bin/sh
# Runs each libFuzzer target of the host build for a bounded time, starting
# from its committed seeds, and fails on any finding; then shows the figures
# the other hostile-input tests wrote in their last runs (the YAML test suite
# agreement, the round trips through real programs). Usage:
#   tools/fuzz.sh [host build folder] [seconds per target] [windows build folder]
# Defaults: build/host, 20 s, build/windows. The targets are the ones the host
# build lists in tests/host/fuzz/fuzz_targets.txt. New inputs go to a scratch
# corpus in the build folder, so the committed seeds stay as they are; a
# finding is left there as a crash-, leak-, timeout- or oom- file and its path
# is printed.
set -eu
. "$(dirname -- "$0")/prelude.sh"
BUILD=${1:-$ROOT/build/host}
SECONDS_EACH=${2:-20}
WIN_BUILD=${3:-$ROOT/build/windows}
TARGETS="$BUILD/tests/host/fuzz/fuzz_targets.txt"
WORK="$BUILD/fuzz-work"
TAB=$(printf '\t')

echo "== fuzzing, ${SECONDS_EACH} s per target"
if [ ! -f "$TARGETS" ]; then
    echo "no list of fuzz targets in $BUILD (a host build with VARNELO_FUZZ=ON writes it)" >&2
    exit 1
fi
status=0
while IFS="$TAB" read -r target seeds exe; do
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
        "$WORK/$target/corpus" "$seeds" </dev/null >"$log" 2>&1; then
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
done <"$TARGETS"

# Each of those tests writes its figure line to a file of its own.
for figure in "$BUILD"/figures/*.txt "$WIN_BUILD"/figures/*.txt; do
    if [ -f "$figure" ]; then cat "$figure"; fi
done
exit $status
