#!/bin/sh
# Formats the C++ sources of src/, tests/ and bench/ with the pinned
# clang-format (tools/setup.sh installs it) and the style in .clang-format.
#   tools/format.sh           rewrite the files that differ
#   tools/format.sh --check   change nothing; list the files that differ, fail if any
# src/text/unicode_tables.cpp is left alone: it is the generator's output, and
# a host test compares it with that byte for byte.
set -eu
. "$(dirname -- "$0")/prelude.sh"
cd "$ROOT"
CLANG_FORMAT=clang-format-14
check=""
case "${1:-}" in
    --check) check=1 ;;
    "") ;;
    *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
command -v "$CLANG_FORMAT" >/dev/null || { echo "$CLANG_FORMAT is missing: sh tools/setup.sh" >&2; exit 1; }

files=$(find src tests bench -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.c' \) \
            ! -path src/text/unicode_tables.cpp | LC_ALL=C sort)
# One run over every file: --dry-run names each line that would change.
# shellcheck disable=SC2086
out=$("$CLANG_FORMAT" --style=file --dry-run -Werror $files 2>&1) && status=0 || status=$?
differ=$(printf '%s\n' "$out" |
    sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' | uniq)
if [ "$status" -ne 0 ] && [ -z "$differ" ]; then
    printf '%s\n' "$out" >&2
    exit "$status"
fi
if [ -z "$differ" ]; then
    [ -n "$check" ] && echo "format: every file keeps to .clang-format"
    exit 0
fi
if [ -n "$check" ]; then
    echo "format: these files differ from what $CLANG_FORMAT makes of them (sh tools/format.sh rewrites them):" >&2
    for f in $differ; do echo "  $f" >&2; done
    exit 1
fi
# shellcheck disable=SC2086
"$CLANG_FORMAT" --style=file -i $differ
for f in $differ; do echo "formatted $f"; done
