#!/bin/sh
# Fails when the exe imports any DLL outside the Windows system set, which
# would mean it no longer runs as a single copied file.
set -eu
exe="$1"
# The objdump of the exe's own toolchain (the build passes it); the 64-bit one by default.
objdump=${2:-x86_64-w64-mingw32-objdump}
allowed="kernel32.dll advapi32.dll msvcrt.dll user32.dll shell32.dll ole32.dll ntdll.dll version.dll"
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || { echo "no import table found in $exe"; exit 1; }
bad=0
for d in $dlls; do
    case " $allowed " in
        *" $d "*) echo "import ok: $d" ;;
        *) echo "import NOT allowed: $d"; bad=1 ;;
    esac
done
exit $bad
