#!/bin/sh
# Fails when a shipped exe is larger than the release allows: a check of the
# files' sizes in bytes, so it gives the same answer on any machine.
#   check-size.sh LIMIT FILE...
set -eu
limit="$1"
shift
[ $# -gt 0 ] || { echo "usage: check-size.sh LIMIT FILE..."; exit 2; }
bad=0
for file in "$@"; do
    size=$(wc -c <"$file")
    if [ "$size" -gt "$limit" ]; then
        echo "$file: $size bytes, $((size - limit)) over the limit of $limit"
        bad=1
    else
        echo "$file: $size bytes, $((limit - size)) under the limit of $limit"
    fi
done
exit $bad
