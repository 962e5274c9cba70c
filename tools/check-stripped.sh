#!/bin/sh
# Fails when the exe still carries its symbol table: a Release build links it
# without one, so the exe as built is byte for byte the one the zip ships.
set -eu
exe="$1"
# The objdump of the exe's own toolchain (the build passes it); the 64-bit one by default.
objdump=${2:-x86_64-w64-mingw32-objdump}
header=$("$objdump" -f "$exe")
case $header in
    *EXEC_P*) ;;
    *) echo "no executable header read from $exe"; exit 1 ;;
esac
case $header in
    *HAS_SYMS*) echo "$exe still has its symbol table"; exit 1 ;;
esac
echo "no symbol table in $exe ($(wc -c <"$exe") bytes)"
