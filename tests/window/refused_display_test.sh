# An X server that refuses the connection (here: it wants a cookie that
# XAUTHORITY does not hold) is a display not found, said in one line with
# the server's reason, and the program ends as on a PC without graphics.
source "$(dirname "$0")/lib.sh"
need Xvfb xauth

cookies="$WORK/cookies"
touch "$cookies"
fifo="$WORK/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -auth "$cookies" -nolisten tcp 3>"$fifo" 2>"$WORK/xvfb.log" &
STARTED+=($!)
read -r -t 10 number <"$fifo" || fail "Xvfb did not start"
xauth -f "$cookies" add ":$number" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"

status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$number" XAUTHORITY="$WORK/none" \
  "$TESSARO" >"$WORK/run.out" 2>"$WORK/run.err" || status=$?
((status == 1)) || fail "exit status $status, expected 1"
[[ $(cat "$WORK/run.out") == "This program requires EGA and a mouse." ]] ||
  fail "standard output '$(cat "$WORK/run.out")'"
(($(wc -l <"$WORK/run.err") == 1)) || fail "standard error is not one line: $(cat "$WORK/run.err")"
grep -q "^tessaro: no display found (.*Authorization required.*); to run without a window" \
  "$WORK/run.err" || fail "standard error '$(cat "$WORK/run.err")'"
echo "pass"
