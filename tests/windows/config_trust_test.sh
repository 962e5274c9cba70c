#!/bin/sh
# Whole runs on a configuration that someone else can change. Wine builds a
# file's owner and access list from its Unix owner and mode, so the Unix side
# makes the cases: chmod o+w gives Everyone write access, chown to another
# uid another owner. In each the run ends with "Error: ...", status 1, and the
# stand-in editor named as cimco_path is never started; the files stay as
# they were. One trusted run first shows that the stand-in does start.
# Usage: config_trust_test.sh VARNELO_EXE
set -u
EXE=$1
BUILD=$(CDPATH= cd -- "$(dirname -- "$EXE")" && pwd)
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/../.." && pwd)
PREFIX=${VARNELO_WINEPREFIX:-$ROOT/build/wineprefix}
VENDOR_DIR="$PREFIX/drive_c/ProgramData/brenwick"
CONFIG_DIR="$VENDOR_DIR/Varnelo"
CONFIG="$CONFIG_DIR/config.yml"
WORK=$(mktemp -d)
chmod 755 "$WORK"
OUT="$WORK/out"
ERR="$WORK/err"
trap 'rm -rf "$WORK" "$CONFIG_DIR"; rmdir "$VENDOR_DIR" 2>/dev/null' EXIT
. "$ROOT/tests/windows/support/run_to_the_end.sh"
failures=0
OTHER_UID=4242  # no account of this machine: Wine shows it as ANONYMOUS LOGON

fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

win_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }

mkdir -p "$WORK/NC"
printf 'G0 X0\n' >"$WORK/NC/part.nc"
LOG="$WORK/standin.log"
CONFIG_TEXT="cimco_path: '$(win_path "$BUILD/standin_editor.exe")'
fallback_program: '$(win_path "$BUILD/standin_editor.exe")'
output_path: '$(win_path "$WORK/NC")'
support_extensions: [nc]
autoclose: true"

# Runs the tool, and the editor it starts, to their ends; sets $status,
# output in $OUT and $ERR.
run() {
    rm -f "$LOG"
    run_to_the_end "$OUT" "$ERR" env STANDIN_LOG="$(win_path "$LOG")" LANG=C.UTF-8 \
        sh "$ROOT/tools/wine-run.sh" "$EXE" "$@"
}

editor_started() { [ -s "$LOG" ]; }

fresh() {
    rm -rf "$CONFIG_DIR"
    mkdir -p "$CONFIG_DIR"
    chmod 755 "$VENDOR_DIR" "$CONFIG_DIR"
    printf '%s\n' "$CONFIG_TEXT" >"$CONFIG"
    chmod 644 "$CONFIG"
    cp "$CONFIG" "$WORK/expected"
}

# A refused run: its error line, status 1, no editor, the file unchanged and
# nothing beside it.
expect_refused() {
    what=$1
    line=$2
    [ "$status" -eq 1 ] || fail "$what: status $status, expected 1"
    [ "$(cat "$ERR")" = "$line" ] || fail "$what: stderr '$(cat "$ERR")', expected '$line'"
    [ -s "$OUT" ] && fail "$what: stdout '$(cat "$OUT")', expected nothing"
    editor_started && fail "$what: the editor was started"
    cmp -s "$CONFIG" "$WORK/expected" || fail "$what: config.yml changed"
    [ "$(ls "$CONFIG_DIR")" = config.yml ] || fail "$what: the folder now holds $(ls "$CONFIG_DIR")"
}

BY=", who is neither you nor an administrator"
FILE_MSG='Error: configuration file "C:\ProgramData\brenwick\Varnelo\config.yml" can be changed by'

# 0. The user's own configuration, as the tool writes it: the editor starts.
fresh
run
[ "$status" -eq 0 ] || fail "trusted: status $status ($(cat "$ERR"))"
editor_started || fail "trusted: the editor was not started"

# 1. A config.yml that others may write.
fresh
chmod o+w "$CONFIG"
run
expect_refused "others may write config.yml" "$FILE_MSG Everyone$BY"

# 2. A config.yml of another owner.
fresh
chown "$OTHER_UID" "$CONFIG"
run
expect_refused "another owner's config.yml" "$FILE_MSG NT AUTHORITY\\ANONYMOUS LOGON$BY"

# -r still runs before the load's error, as for every load error (Wine lets
# this user delete the file; Windows would ask for the right to).
run -r
[ "$status" -eq 1 ] || fail "reset of another owner's file: status $status"
[ "$(cat "$OUT")" = "[INFO  varnelo] Cброс конфигурации." ] ||
    fail "reset of another owner's file: stdout '$(cat "$OUT")'"
[ "$(cat "$ERR")" = "$FILE_MSG NT AUTHORITY\\ANONYMOUS LOGON$BY" ] ||
    fail "reset of another owner's file: stderr '$(cat "$ERR")'"
[ -e "$CONFIG" ] && fail "reset of another owner's file: not deleted"
editor_started && fail "reset of another owner's file: the editor was started"

# 3. A configuration folder that others may write, and the vendor's folder.
fresh
chmod o+w "$CONFIG_DIR"
run
expect_refused "others may write the folder" \
    "Error: configuration folder \"C:\\ProgramData\\brenwick\\Varnelo\" can be changed by Everyone$BY"
fresh
chmod o+w "$VENDOR_DIR"
run -d
expect_refused "others may write the vendor's folder" \
    "Error: configuration folder \"C:\\ProgramData\\brenwick\" can be changed by Everyone$BY"

# 4. No config.yml yet, in a folder others may write: no defaults are written.
fresh
rm "$CONFIG"
chmod o+w "$CONFIG_DIR"
run -d
[ "$status" -eq 1 ] || fail "no file, open folder: status $status"
[ -z "$(ls "$CONFIG_DIR")" ] || fail "no file, open folder: the folder now holds $(ls "$CONFIG_DIR")"

if [ "$failures" -eq 0 ]; then
    echo "config_trust_test: all passed"
    exit 0
fi
echo "config_trust_test: $failures failed"
exit 1
