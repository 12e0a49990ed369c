# A replay deals the board its script's header names, whatever the script is
# read from (a file, a named pipe, the shell's <(...), a pipe on standard
# input), and a script that names no board is refused before any window.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

# One click on the board of 07:07:07.07, the clock named as --record names it.
cat >"$WORK/board.script" <<'SCRIPT'
# tessaro --headless --clock 07:07:07.07 --script board.script
settle
key 1
settle
click 85 65
settle
SCRIPT
{ cat "$WORK/board.script"; echo "shot $WORK/headless.png"; } >"$WORK/shot.script"
"$TESSARO" --headless --clock 07:07:07.07 --script "$WORK/shot.script" >/dev/null 2>&1 || true
[[ -s $WORK/headless.png ]] || fail "the headless run made no shot"

shows_headless() {
  capture_half "$WORK/window.png"
  [[ $(compare -metric AE "$WORK/window.png" "$WORK/headless.png" null: 2>&1) == 0 ]]
}

# Replays the script in the window until it shows what the headless run
# showed, then quits the game and closes the window.
replay_board() {
  local name=$1
  shift
  start_game "$name" --plain --square-pixels --scale 2 "$@"
  wait_for shows_headless || same_pixels "$WORK/window.png" "$WORK/headless.png"
  # The keys are the player's once the script's last settle is over: two
  # quiet ticks.
  wait_trace "$name" "replay ended" 1
  press_key "$name" Escape
  to_notice "$name"
  xdotool key b
  wait_game
  ((STATUS == 0)) || fail "$name: exit status $STATUS, expected 0"
}

replay_board file --replay "$WORK/board.script"

mkfifo "$WORK/fifo"
cat "$WORK/board.script" >"$WORK/fifo" &
STARTED+=($!)
replay_board fifo --replay "$WORK/fifo"

replay_board substituted --replay <(cat "$WORK/board.script")

exec {piped}< <(cat "$WORK/board.script")
GAME_INPUT=/dev/fd/$piped replay_board stdin --replay /dev/stdin
exec {piped}<&-

# A script that names no board, or names one that is none, is refused
# before any window, unless --clock names the board.
sed 1d "$WORK/board.script" >"$WORK/bare.script"
{ echo "# args: --clock 24:00:00.00"; cat "$WORK/bare.script"; } >"$WORK/wrong.script"
for script in bare wrong; do
  status=0
  "$TESSARO" --replay "$WORK/$script.script" >"$WORK/$script.out" 2>"$WORK/$script.err" ||
    status=$?
  ((status == 2)) || fail "$script: status $status, expected 2"
  grep -q -- "give --clock" "$WORK/$script.err" || fail "$script: $(cat "$WORK/$script.err")"
  [[ ! -s $WORK/$script.out ]] || fail "$script: the game ran"
done
replay_board bare --replay "$WORK/bare.script" --clock 07:07:07.07
echo "pass"
