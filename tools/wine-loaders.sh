# Sourced by tools/prelude.sh: the one place that knows where Wine's loaders
# are. Debian's /usr/bin/wine wrapper (and wineboot, which goes through it)
# always picks the 32-bit loader once wine32 is installed, even for a 64-bit
# program, and some Linux kernels cannot execute 32-bit programs at all; so
# every run names its loader itself, and never goes through the wrapper.
#   VARNELO_WINE_BITS  64 (default) or 32: which loader wine-run.sh starts
#   VARNELO_NO_32BIT   1: answer "cannot" in can_run_32bit, on any machine
WINE64_LOADER=/usr/lib/wine/wine64
WINE32_LOADER=/usr/lib/wine/wine

# Quiet runs: no Mono or Gecko install prompts, and no debugger. Wine's
# debugger, started on a crash, ends the program with status 0 when the
# fault lies in a system DLL, so a test that crashed there would pass.
# Without it the program ends with a status that is not 0.
WINE_DLL_OVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# The loader for 64 or 32 (default: VARNELO_WINE_BITS, else 64).
wine_loader() {
    case ${1:-${VARNELO_WINE_BITS:-64}} in
        32) echo "$WINE32_LOADER" ;;
        *) echo "$WINE64_LOADER" ;;
    esac
}

# Whether this Linux runs 32-bit programs: the 32-bit loader is started once.
# Prints the reason when it cannot (on one line) and returns 1.
can_run_32bit() {
    if [ "${VARNELO_NO_32BIT:-}" = 1 ]; then
        echo "VARNELO_NO_32BIT=1 is set, so this Linux is taken to be one that cannot execute 32-bit programs"
        return 1
    fi
    if [ ! -x "$WINE32_LOADER" ]; then
        echo "the 32-bit Wine loader $WINE32_LOADER is not installed"
        return 1
    fi
    if probe_out=$("$WINE32_LOADER" --version 2>&1); then
        return 0
    fi
    case $probe_out in
        *"Exec format error"*) echo "this Linux cannot execute 32-bit programs (Exec format error)" ;;
        *) echo "the 32-bit Wine loader does not run: $(printf '%s' "$probe_out" | tr '\n' ' ')" ;;
    esac
    return 1
}
