#!/bin/sh
# Sets up, builds varnelo.exe and runs its main job under Wine: a demo output
# folder with NC programs of different ages, a configuration pointing at it,
# and a stand-in for CIMCO Edit that says what it was asked to open.
# The configuration is written into the same prefix the tool then runs in:
# VARNELO_WINEPREFIX, build/wineprefix by default.
set -eu
. "$(dirname -- "$0")/prelude.sh"
cd "$ROOT"
sh tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$JOBS" --target varnelo standin_editor >/dev/null

trap stop_wine EXIT
sh tools/wine-run.sh cmd /c exit >/dev/null 2>&1 || true  # creates the prefix on first use

C="$WINEPREFIX/drive_c"
DEMO="$C/varnelo-demo"
rm -rf "$DEMO"
mkdir -p "$DEMO/NC_OUT/archive" "$DEMO/CIMCO"
cp build/windows/standin_editor.exe "$DEMO/CIMCO/CIMCOEdit.exe"
printf '%%\nO1001 (HOUSING)\nG0 X0 Y0\nM30\n%%\n' >"$DEMO/NC_OUT/HOUSING.NC"
printf '%%\nO1002 (FLANGE)\nG0 X0 Y0\nM30\n%%\n' >"$DEMO/NC_OUT/FLANGE_OP20.tap"
printf '%%\nO1003 (COVER)\nG0 X0 Y0\nM30\n%%\n' >"$DEMO/NC_OUT/COVER.nc"
printf 'setup sheet\n' >"$DEMO/NC_OUT/FLANGE_OP20.txt"
touch -d '2026-12-14 09:30' "$DEMO/NC_OUT/HOUSING.NC"
touch -d '2026-12-16 08:15' "$DEMO/NC_OUT/FLANGE_OP20.tap"
touch -d '2026-12-15 16:40' "$DEMO/NC_OUT/COVER.nc"
touch -d '2026-12-16 08:20' "$DEMO/NC_OUT/FLANGE_OP20.txt"   # newer, but not an NC program

CONF="$C/ProgramData/brenwick/Varnelo"
mkdir -p "$CONF"
cat >"$CONF/config.yml" <<'YAML'
cimco_path: C:\varnelo-demo\CIMCO\CIMCOEdit.exe
fallback_program: notepad
output_path: C:\varnelo-demo\NC_OUT
support_extensions:
- nc
- eia
- mpf
- spf
- tap
- pbg
- h
autoclose: false
YAML

printf "%s\n" "== output folder C:\\varnelo-demo\\NC_OUT:"
ls -l --time-style='+%Y-%m-%d %H:%M' "$DEMO/NC_OUT" | tail -n +2
echo "== varnelo.exe --debug (Enter is sent after a second)"
(sleep 1; echo) | sh tools/wine-run.sh build/windows/varnelo.exe --debug
echo
sleep 1  # the stand-in editor runs on its own; give it time to report
