#!/bin/sh
# config.yml and config.yml.bak as symbolic links to files in another folder.
# Wine shows a Unix symbolic link as the file it leads to and acts on that
# file through every handle, so the tool must notice that the entry it holds
# is not the one in the configuration folder: the files a link leads to are
# never moved, deleted, overwritten or stripped of their read-only flag.
# Usage: config_link_test.sh VARNELO_EXE
set -u
EXE=$1
ROOT=$(CDPATH= cd -- "$(dirname -- "$0")/../.." && pwd)
PREFIX=${VARNELO_WINEPREFIX:-$ROOT/build/wineprefix}
CONFIG_DIR="$PREFIX/drive_c/ProgramData/brenwick/Varnelo"
CONFIG="$CONFIG_DIR/config.yml"
ELSEWHERE=$(mktemp -d)
OUT=$(mktemp)
ERR=$(mktemp)
trap 'rm -rf "$ELSEWHERE" "$OUT" "$ERR"; rm -rf "$CONFIG_DIR"' EXIT
failures=0

fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# Runs the tool with the given flags; sets $status, output in $OUT and $ERR.
run() {
    LANG=C.UTF-8 sh "$ROOT/tools/wine-run.sh" "$EXE" "$@" </dev/null >"$OUT" 2>"$ERR"
    status=$?
}

fresh() {
    rm -rf "$CONFIG_DIR" "$ELSEWHERE"/*
    mkdir -p "$CONFIG_DIR"
}

expect_status() { [ "$status" -eq "$1" ] || fail "$2: status $status, expected $1 ($(cat "$ERR"))"; }
expect_err() { [ "$(cat "$ERR")" = "$1" ] || fail "$2: stderr '$(cat "$ERR")', expected '$1'"; }
expect_out_has() { grep -qF -- "$1" "$OUT" || fail "$2: no '$1' in: $(cat "$OUT")"; }
expect_same() { cmp -s "$1" "$2" || fail "$3: $1 changed"; }
expect_link() { [ -L "$1" ] && [ "$(readlink "$1")" = "$2" ] || fail "$3: $1 is no longer the link to $2"; }

GOOD='cimco_path: C:\none.exe
fallback_program: notepad
output_path: C:\nowhere
support_extensions: [nc]
autoclose: true'

# 1. A link to a user's file that does not decode: the file stays where it is,
# and the defaults are not written through the link.
fresh
printf 'important: user data\nautoclose: auto\n' >"$ELSEWHERE/important.yml"
cp "$ELSEWHERE/important.yml" "$ELSEWHERE/expected"
ln -s "$ELSEWHERE/important.yml" "$CONFIG"
run -d
expect_status 1 "undecodable target"
expect_err 'Error: missing field `cimco_path`' "undecodable target"
expect_out_has 'could not move the undecodable file to C:\ProgramData\brenwick\Varnelo\config.yml.bak: Error {' \
    "undecodable target"
expect_same "$ELSEWHERE/important.yml" "$ELSEWHERE/expected" "undecodable target"
expect_link "$CONFIG" "$ELSEWHERE/important.yml" "undecodable target"
[ -e "$CONFIG_DIR/config.yml.bak" ] && fail "undecodable target: a backup was made of the file elsewhere"

# 2. A link to a file of blank lines: not deleted, not overwritten.
fresh
printf '  \n\n' >"$ELSEWHERE/blank.yml"
ln -s "$ELSEWHERE/blank.yml" "$CONFIG"
run
expect_status 1 "blank target"
expect_err 'Error: missing field `cimco_path`' "blank target"
[ "$(cat "$ELSEWHERE/blank.yml")" = "$(printf '  \n\n')" ] || fail "blank target: overwritten"

# 3. A link to a file that decodes loads as the file.
fresh
printf '%s\n' "$GOOD" >"$ELSEWHERE/good.yml"
cp "$ELSEWHERE/good.yml" "$ELSEWHERE/expected"
ln -s "$ELSEWHERE/good.yml" "$CONFIG"
run
expect_status 0 "good target"
expect_out_has 'Директория не найдена.' "good target"
expect_same "$ELSEWHERE/good.yml" "$ELSEWHERE/expected" "good target"

# 4. --reset deletes the link or nothing, never the file it leads to.
run -r -d
expect_status 0 "reset through a link"
expect_out_has 'Не удалось сбросить конфигурацию.' "reset through a link"
expect_same "$ELSEWHERE/good.yml" "$ELSEWHERE/expected" "reset through a link"

# 5. A link that leads nowhere: nothing is created where it points. The
# defaults are written as config.yml.new and renamed, replacing nothing; on
# Windows the link is an entry that the rename does not replace, and the run
# ends with the not-found error. Wine's rename takes a link that leads nowhere
# for no file and puts the whole defaults in its place.
fresh
ln -s "$ELSEWHERE/missing.yml" "$CONFIG"
run
[ -e "$ELSEWHERE/missing.yml" ] && fail "dangling link: the defaults were written where it points"
[ -e "$CONFIG.new" ] && fail "dangling link: config.yml.new was left"
if [ -L "$CONFIG" ]; then
    expect_link "$CONFIG" "$ELSEWHERE/missing.yml" "dangling link"
    expect_status 1 "dangling link"
    expect_err 'Error: configuration file "C:\ProgramData\brenwick\Varnelo\config.yml" not found' "dangling link"
else
    expect_status 0 "dangling link replaced"
    grep -q '^autoclose: false$' "$CONFIG" || fail "dangling link: replaced by no whole default text"
fi

# 6. config.yml.bak a link to a read-only file elsewhere: the user's file
# replaces the link, and the file it led to keeps its content and its flag.
fresh
printf 'older backup\n' >"$ELSEWHERE/older.yml"
chmod 444 "$ELSEWHERE/older.yml"
ln -s "$ELSEWHERE/older.yml" "$CONFIG_DIR/config.yml.bak"
printf '%s\n' "$GOOD" | sed 's/autoclose: true/autoclose: auto/' >"$CONFIG"
cp "$CONFIG" "$ELSEWHERE/users"
run
expect_status 0 "linked backup"
[ "$(cat "$ELSEWHERE/older.yml")" = "older backup" ] || fail "linked backup: the old backup's content changed"
[ -w "$ELSEWHERE/older.yml" ] && [ "$(id -u)" -ne 0 ] && fail "linked backup: lost its read-only flag"
[ "$(stat -c %a "$ELSEWHERE/older.yml")" = 444 ] || fail "linked backup: mode now $(stat -c %a "$ELSEWHERE/older.yml")"
expect_same "$CONFIG_DIR/config.yml.bak" "$ELSEWHERE/users" "linked backup"

# 7. A leftover config.yml.new that is a link to a file elsewhere: the file it
# leads to keeps its content, and no default text is written through the link.
# Wine can delete the link only as the file, which the tool refuses; the link
# stays, and the defaults go under a name of the run's own, then config.yml.
fresh
printf 'mine\n' >"$ELSEWHERE/target.yml"
ln -s "$ELSEWHERE/target.yml" "$CONFIG.new"
run -d
expect_status 0 "leftover new file a link"
expect_out_has 'could not delete the leftover C:\ProgramData\brenwick\Varnelo\config.yml.new: Error {' \
    "leftover new file a link"
expect_out_has 'writing the defaults as C:\ProgramData\brenwick\Varnelo\config.yml.new.' \
    "leftover new file a link"
[ "$(cat "$ELSEWHERE/target.yml")" = "mine" ] || fail "leftover new file a link: its target changed"
expect_link "$CONFIG.new" "$ELSEWHERE/target.yml" "leftover new file a link"
grep -q '^autoclose: false$' "$CONFIG" || fail "leftover new file a link: config.yml is no whole default text"
[ "$(ls -A "$CONFIG_DIR" | wc -l)" -eq 2 ] ||
    fail "leftover new file a link: more is left than config.yml and the link: $(ls -A "$CONFIG_DIR")"

if [ "$failures" -eq 0 ]; then
    echo "config_link_test: all passed"
    exit 0
fi
echo "config_link_test: $failures failed"
exit 1
