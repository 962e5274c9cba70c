#!/bin/sh
# The console log on a real console. Under a pseudo-terminal Wine gives a
# program a console of its own, so this runs, through script(1):
#  - the log probe: its level words must arrive as the exact ANSI colour
#    sequences, and without them when NO_COLOR or TERM=dumb say so; the
#    Russian text must be readable. Wine redraws the screen with its own
#    cursor sequences and may turn spaces into cursor moves, so the text is
#    compared with escape sequences and white space removed;
#  - the stand-in editor: its line, Cyrillic included, must be readable;
#  - the check binaries, which need that console: the console-buffer checks
#    (among them: nothing typed at the closing prompt is left in the
#    console's input) and the console control checks (Ctrl+C sent to a run).
# Usage: log_pty_test.sh BUILD_DIR CHECK_EXE...
set -u
BUILD=$1
shift
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/../.." && pwd)
WINE_RUN="sh $ROOT/tools/wine-run.sh"
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
ESC=$(printf '\033')
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs a command line in a fresh pseudo-terminal, wide enough that no line
# wraps, with the given environment; the screen output lands in $OUT.
in_pty() {
    env_settings=$1
    shift
    # shellcheck disable=SC2086
    env -u NO_COLOR -u CLICOLOR_FORCE $env_settings LANG=C.UTF-8 \
        timeout -k 10 120 script -qec "stty cols 200 rows 50 2>/dev/null; $*" /dev/null \
        </dev/null >"$OUT" 2>&1
}

has() { grep -qF -- "$1" "$OUT"; }

# The screen text without escape sequences, line breaks and spaces.
flat_text() {
    sed "s/$ESC\[[0-9;?]*[A-Za-z]//g" "$OUT" | tr -d ' \r\n\t'
}

has_text() {
    want=$(printf '%s' "$1" | tr -d ' ')
    flat_text | grep -qF -- "$want"
}

grey_open="$ESC[0m$ESC[38;5;8m[$ESC[0m"
grey_close="$ESC[0m$ESC[38;5;8m]$ESC[0m"
header() { printf '%s%s%s%s varnelo%s' "$grey_open" "$ESC[0m" "$1" "$ESC[0m" "$grey_close"; }
WARN_HEADER=$(header "$ESC[33mWARN ")
INFO_HEADER=$(header "$ESC[32mINFO ")
DEBUG_HEADER=$(header "$ESC[34mDEBUG")
PROBE="$WINE_RUN $BUILD/log_probe.exe"

# Coloured, with debug records.
in_pty "TERM=xterm-256color" "$PROBE --debug" || fail "probe --debug exited with status $?"
has "$WARN_HEADER" || fail "no coloured WARN header"
has "$INFO_HEADER" || fail "no coloured INFO header"
has "$DEBUG_HEADER" || fail "no coloured DEBUG header"
has_text "[WARN varnelo] Не удалось запустить Cimco Edit" || fail "warning text unreadable"
has_text "[INFO varnelo] Открытие УП в Cimco Edit" || fail "info text unreadable"
has_text "Первая строка вторая строка" || fail "two-line record unreadable"
has_text "Можно закрыть окно" || fail "closing line unreadable"
has_text "code: 2, kind: NotFound," || fail "debug description missing"
[ $failures -eq 0 ] || cat -v "$OUT"

# Coloured, without debug records.
in_pty "TERM=xterm-256color" "$PROBE" || fail "probe exited with status $?"
has "$INFO_HEADER" || fail "no coloured INFO header without --debug"
if has "DEBUG"; then fail "a debug record without --debug"; fi

# Asked for no colours: the same text, none of the colour sequences.
for settings in "TERM=xterm-256color NO_COLOR=" "TERM=dumb"; do
    in_pty "$settings" "$PROBE" || fail "probe with $settings exited with status $?"
    for seq in "$ESC[38;5;8m" "$ESC[32m" "$ESC[33m" "$ESC[0m"; do
        if has "$seq"; then fail "colour sequence with $settings"; fi
    done
    has_text "[INFO varnelo] Открытие УП в Cimco Edit" || fail "info text unreadable with $settings"
done

# The stand-in editor on a console: what it opened, Cyrillic readable (UTF-8
# bytes written as they are would show in the console's code page).
in_pty "" "env -u STANDIN_LOG $WINE_RUN $BUILD/standin_editor.exe 'Z:\\tmp\\деталь 1.nc'" ||
    fail "the stand-in editor exited with status $?"
has_text "[stand-in editor] opened Z:\\tmp\\деталь 1.nc" || {
    fail "the stand-in editor's line is unreadable on a console"
    cat -v "$OUT"
}

# The check binaries: writing to the console itself, read back cell by cell;
# control events sent to runs on the console.
for check in "$@"; do
    name=$(basename "$check")
    if ! in_pty "TERM=xterm-256color" "$WINE_RUN $check --gtest_color=no"; then
        fail "$name failed"
        cat -v "$OUT"
    elif ! has_text "[  PASSED  ]" || has_text "SKIPPED"; then
        fail "$name did not run all its checks"
        cat -v "$OUT"
    fi
done

[ $failures -eq 0 ] && echo "all pseudo-terminal checks passed"
[ $failures -eq 0 ]
