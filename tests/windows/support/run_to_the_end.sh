# Sourced by the Windows tests written in shell: running a program so that a
# test can look at what every program it started has done.

# Runs the command (tools/wine-run.sh and a Windows program, say) with
# standard input from /dev/null, standard output into the file $1 and
# standard error into the file $2, and returns once the command and every
# program it started have ended: a program the tool starts inherits its
# standard output, and the pipe that ends in $1 closes only when the last of
# them has gone. So a file a started program writes is there afterwards, and
# one it did not write will not come; no wait is timed, and ctest's timeout
# bounds one that never ends. Sets $status to the command's exit status.
# Usage: run_to_the_end OUT ERR COMMAND [ARGUMENT]...
run_to_the_end() {
    out_file=$1
    err_file=$2
    shift 2
    { "$@" </dev/null 2>"$err_file"; echo $? >"$out_file.status"; } | cat >"$out_file"
    status=$(cat "$out_file.status")
    rm -f "$out_file.status"
}
