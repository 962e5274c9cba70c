#!/bin/sh
# Runs the test package the way a Windows user would, under Wine: unpacked
# into a folder outside the build tree, started with `cmd /c run-tests.cmd`.
# A planted config.yml and config.yml.bak (with odd bytes) must come back
# byte for byte, after:
#   full     a whole run, which must pass
#   killed   a run of win_run_test whose test program is killed part-way
#   interrupted  a run of win_run_test stopped with Ctrl+C in its console
#                (a tmux pseudo-terminal, Wine's way to a console)
#   refused  a run that cannot move the folder aside, which must not start
# Usage: test-package.sh [BUILD_DIR|ZIP] [full|killed|interrupted|refused]...
#        (default: all four)
# Given a build folder, the package is made first (its test-package target);
# given the zip, that is run as it is (the build tree may then be gone).
# Where this Linux cannot execute 32-bit programs (tools/probe-32bit.sh),
# the runner is told to run the x64 half alone, and why: under Wine's 64-bit
# side it cannot find that out itself (a 32-bit start just fails).
set -u
. "$(dirname -- "$0")/prelude.sh"
FROM=${1:-$ROOT/build/windows}
[ $# -gt 0 ] && shift
MODES=${*:-full killed interrupted refused}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="$WINE_DLL_OVERRIDES"
export LANG=C.UTF-8
# Wine's 64-bit cmd.exe, so run-tests.cmd starts the 64-bit runner.
export WINELOADER="$WINE64_LOADER"
HALVES="x64 x86"
RUNNER_HALVES=""
RUNNER_WHY=""
if ! why_not=$(can_run_32bit); then
    HALVES="x64"
    RUNNER_HALVES="--halves=x64"
    RUNNER_WHY="--why-not=$why_not"
    echo "test package: the x86 half is not run: $why_not"
fi
CONFIG="$WINEPREFIX/drive_c/ProgramData/brenwick/Varnelo"
SAVED="$WINEPREFIX/drive_c/ProgramData/varnelo-tests-saved"

case $FROM in
*.zip) ZIP=$(CDPATH= cd -- "$(dirname -- "$FROM")" && pwd)/$(basename -- "$FROM") ;;
*)
    FROM=$(CDPATH= cd -- "$FROM" && pwd)
    cmake --build "$FROM" --target test-package -j "$JOBS" >/dev/null || exit 1
    ZIP=$(ls "$FROM"/varnelo-*-tests.zip)
    ;;
esac
WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnelo-test-package.XXXXXX")
ORIGINAL="$WORK/original"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A configuration folder as a user may have it: CRLF, a BOM, Cyrillic, bytes
# that are not UTF-8, a read-only backup; kept in $ORIGINAL to compare with.
plant() {
    rm -rf "$CONFIG" "$SAVED" "$ORIGINAL"
    mkdir -p "$CONFIG" "$ORIGINAL"
    printf '\357\273\277cimco_path: C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe\r\n# Иванов\r\n' >"$CONFIG/config.yml"
    printf 'autoclose: \310\342\r\n\000\377 end' >"$CONFIG/config.yml.bak"
    chmod a-w "$CONFIG/config.yml.bak"
    cp -p "$CONFIG/config.yml" "$CONFIG/config.yml.bak" "$ORIGINAL/"
}

# The planted folder is back exactly: the same two files, the same bytes.
check_restored() {
    if ! diff -r "$ORIGINAL" "$CONFIG" >/dev/null 2>&1; then
        fail "$1: the configuration folder is not as planted"
        ls -la "$CONFIG" 2>&1
    elif ! cmp -s "$ORIGINAL/config.yml" "$CONFIG/config.yml" ||
        ! cmp -s "$ORIGINAL/config.yml.bak" "$CONFIG/config.yml.bak"; then
        fail "$1: config.yml or config.yml.bak differs"
    else
        echo "$1: config.yml and config.yml.bak restored byte for byte"
    fi
    [ -e "$SAVED" ] && fail "$1: $SAVED was left behind"
}

# A fresh copy of the package, unpacked where the build tree is not.
unpack() {
    PKG="$WORK/$1"
    rm -rf "$PKG"
    mkdir -p "$PKG"
    (cd "$PKG" && unzip -q "$ZIP") || fail "cannot unpack $ZIP"
}

# Waits until the x64 half's win_run_test.exe (the first to run) has begun
# its tests; sets PID to its process.
wait_for_run_test() {
    PID=""
    for _ in $(seq 1 600); do
        # Wine shows the program by its DOS path: Z:\tmp\...\<mode>\x64\win_run_test.exe.
        PID=$(pgrep -f "$(basename "$WORK").$1.x64.win_run_test\.exe" | head -n 1)
        [ -n "$PID" ] && grep -q '^\[ RUN' "$PKG/results/x64/win_run_test.log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The runner's console of a deliberate failure, set off from this script's
# own lines, so that none of its lines reads as a failure of the test run.
show_console() {
    sed 's/^/    | /' "$PKG/console.txt"
}

# Runs run-tests.cmd in the unpacked copy, in the background; sets RUN_PID.
start_run() {
    (cd "$PKG" && exec "$WINE64_LOADER" cmd /c run-tests.cmd ${RUNNER_HALVES:+"$RUNNER_HALVES"} \
        ${RUNNER_WHY:+"$RUNNER_WHY"} "$@" >"$PKG/console.txt" 2>&1) &
    RUN_PID=$!
}

hold_wine
trap stop_wine EXIT

for mode in $MODES; do
    echo "== test package: $mode ($(basename "$ZIP"), run from $WORK/$mode)"
    plant
    unpack "$mode"
    case $mode in
    full)
        started=$(date +%s)
        start_run
        wait $RUN_PID
        status=$?
        cat "$PKG/console.txt"
        echo "full run: status $status after $(($(date +%s) - started)) s"
        [ $status -eq 0 ] || fail "full run ended with status $status"
        [ -f "$PKG/results/summary.txt" ] || fail "no summary written"
        # One result for every program of the halves that were run.
        xml=0
        listed=0
        for half in $HALVES; do
            xml=$((xml + $(ls "$PKG/results/$half/"*.xml 2>/dev/null | wc -l)))
            listed=$((listed + $(grep -c '^run' "$PKG/$half/test-programs.txt")))
        done
        [ "$xml" -eq "$listed" ] || fail "$xml JUnit files for $listed programs of $HALVES"
        for half in x64 x86; do
            case " $HALVES " in
                *" $half "*) ;;
                *) grep -q "^  $half: " "$PKG/results/summary.txt" ||
                    fail "the summary does not name the $half half as not run" ;;
            esac
        done
        ;;
    killed)
        start_run x64/win_run_test
        # Once the test program has started its own runs of varnelo.exe, it is killed.
        if ! wait_for_run_test killed; then
            fail "win_run_test.exe never started"
        else
            sleep 2
            kill -9 "$PID"
            echo "killed win_run_test.exe (pid $PID) after $(grep -c '^\[ RUN' "$PKG/results/x64/win_run_test.log") tests begun"
        fi
        wait $RUN_PID
        status=$?
        echo "killed: the runner's console follows; win_run_test was killed on purpose, so its"
        echo "FAILED line, the Failed: list and status 1 are what this mode expects"
        show_console
        [ $status -eq 1 ] || fail "killed run ended with status $status, not 1"
        grep -q 'win_run_test .*FAILED' "$PKG/console.txt" || fail "the killed program is not reported as failed"
        ;;
    interrupted)
        sock="varnelo-test-package-$$"
        rm -f "$PKG/status.txt"
        tmux -L "$sock" new-session -d -x 200 -y 50 \
            "cd '$PKG' && '$WINE64_LOADER' cmd /c run-tests.cmd $RUNNER_HALVES ${RUNNER_WHY:+"'$RUNNER_WHY'"} x64/win_run_test >console.txt 2>&1; echo \$? >status.txt"
        if ! wait_for_run_test interrupted; then
            fail "win_run_test.exe never started"
        else
            sleep 2
            tmux -L "$sock" send-keys C-c
            echo "Ctrl+C typed after $(grep -c '^\[ RUN' "$PKG/results/x64/win_run_test.log") tests begun"
        fi
        # Wine's cmd.exe may end at Ctrl+C before the runner has put the
        # folder back: the session stays until the runner itself has ended.
        for _ in $(seq 1 600); do
            [ -s "$PKG/status.txt" ] &&
                ! pgrep -f "$(basename "$WORK").interrupted.test_runner_x(64|86)\.exe" >/dev/null && break
            sleep 0.2
        done
        tmux -L "$sock" kill-server 2>/dev/null
        status=$(cat "$PKG/status.txt" 2>/dev/null)
        echo "interrupted: the runner's console follows; Ctrl+C was typed on purpose, so a"
        echo "FAILED line for win_run_test is what this mode expects"
        show_console
        # Wine hands Ctrl+C to the test program only (Windows to every program
        # in the console, the runner too, which then starts nothing more): what
        # must hold under both is a failed run and the folder back.
        [ -n "$status" ] || fail "the interrupted run did not end"
        grep -q 'win_run_test .*FAILED' "$PKG/console.txt" || fail "the interrupted program is not reported as failed"
        ;;
    refused)
        # A file where the runner keeps the folder: the move aside cannot happen.
        mkdir -p "$(dirname "$SAVED")"
        echo "in the way" >"$SAVED"
        start_run
        wait $RUN_PID
        status=$?
        rm -f "$SAVED"
        echo "refused: the runner's console follows; a file was put where it saves the folder,"
        echo "so its refusal and status 2 are what this mode expects"
        show_console
        [ $status -eq 2 ] || fail "refused run ended with status $status, not 2"
        grep -q 'refusing to start' "$PKG/console.txt" || fail "no refusal message"
        ls "$PKG"/results/*/*.xml >/dev/null 2>&1 && fail "a test ran although the folder could not be moved"
        ;;
    *) fail "unknown mode $mode" ;;
    esac
    check_restored "$mode"
done

rm -rf "$CONFIG"
rmdir "$(dirname "$CONFIG")" 2>/dev/null
if [ $failures -eq 0 ]; then
    rm -rf "$WORK"
    echo "test package: all checks passed"
else
    echo "test package: $failures checks failed; the runs' results are in $WORK"
fi
[ $failures -eq 0 ]
