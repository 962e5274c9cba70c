#!/bin/sh
# Builds the Windows preset and runs the discovery benchmark under Wine.
# Arguments go to the benchmark (--reps N, --sizes 1000,10000,100000).
# BENCH_BUILD_DIR and VARNELO_WINEPREFIX choose another build folder and prefix;
# the test folders live in build/bench-data (Z:\...\build\bench-data in Wine).
set -eu
. "$(dirname -- "$0")/prelude.sh"
cd "$ROOT"
sh tools/setup.sh

BUILD="${BENCH_BUILD_DIR:-build/windows}"
DATA="$ROOT/build/bench-data"
WIN_DATA="Z:$(printf '%s' "$DATA" | tr '/' '\\')"
trap stop_wine EXIT

cmake --preset windows -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target discovery_bench varnelo standin_editor

# Under Wine every file created in a large folder costs a scan of it, so the
# folders the benchmark still lacks are made here, from the plan it prints.
mkdir -p "$DATA"
sh tools/wine-run.sh "$BUILD/discovery_bench.exe" --dir "$WIN_DATA" --plan "$@" |
    perl -e '
        my $root = shift;
        while (my $line = <STDIN>) {
            chomp $line;
            my ($kind, $rest) = split / /, $line, 2;
            if ($kind eq "D") {
                -d "$root/$rest" or mkdir "$root/$rest" or die "$rest: $!\n";
            } elsif ($kind eq "F") {
                my ($time, $path) = split / /, $rest, 2;
                open(my $f, ">", "$root/$path") or die "$path: $!\n";
                print $f "G0 X0\n";
                close $f;
                utime($time, $time, "$root/$path") or die "$path: $!\n";
            } elsif ($kind eq "M") {
                open(my $f, ">", "$root/$rest") or die "$rest: $!\n";
                close $f;
            }
        }' "$DATA"

sh tools/wine-run.sh "$BUILD/discovery_bench.exe" --dir "$WIN_DATA" "$@"
