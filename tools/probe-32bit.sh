#!/bin/sh
# Says whether this Linux can run 32-bit Windows programs under Wine: exit 0
# and "yes", or exit 1 and the reason on one line. CMake and the scripts ask
# it; VARNELO_NO_32BIT=1 makes it answer "cannot" on any machine.
. "$(dirname -- "$0")/prelude.sh"
if why=$(can_run_32bit); then
    echo yes
else
    echo "$why"
    exit 1
fi
