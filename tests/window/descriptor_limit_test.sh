# A window that cannot be opened for want of file descriptors (ulimit -n 6)
# says so: the display is there, and what ran out is named with the limit,
# in one line; the program ends as on a PC without graphics.
source "$(dirname "$0")/lib.sh"
start_xvfb

status=0
(
  # Only standard input, output and error open, as from a shell.
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    ((fd > 2)) && eval "exec $fd>&-"
  done
  ulimit -n 6
  exec "$TESSARO" --no-results >"$WORK/run.out" 2>"$WORK/run.err"
) || status=$?
grep -v '^trace: ' "$WORK/run.err" >"$WORK/said.err" || true
((status == 1)) || fail "exit status $status, expected 1"
[[ $(cat "$WORK/run.out") == "This program requires EGA and a mouse." ]] ||
  fail "standard output '$(cat "$WORK/run.out")'"
(($(wc -l <"$WORK/said.err") == 1)) || fail "standard error is not one line: $(cat "$WORK/said.err")"
said="^tessaro: cannot open a window on the display: .*Too many open files"
said+=" (. more files\? could be opened; the limit is 6 open files, ulimit -n)$"
grep -q "$said" "$WORK/said.err" || fail "standard error '$(cat "$WORK/said.err")'"
echo "pass"
