# Undo and redo: U (Ctrl+Z) takes back the last counted click and R (Ctrl+Y,
# Ctrl+Shift+Z) makes it again, the game played again on a fresh machine;
# what the window then shows (the coins, the counters, the pointer's shape
# and place) is what the headless run of the shortened game shows with the
# pointer where the click taken back was made. In hard play the directions
# still to come are the shortened game's too: the click after an undo turns
# as it does headless. A click made while a flip plays is taken back as any
# other; a new click ends what is left to redo; at the closing notice after
# Escape, U brings back the game as it was.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

A="85 65" B="160 185" C="40 110" D="250 30" E="200 150"

# headless_after NAME MODE POINTER COIN...: the picture of the game with
# these clicks, the pointer then moved to POINTER (none: left where it is).
headless_after() {
  local name=$1 mode=$2 pointer=$3
  shift 3
  local lines=("key $mode" settle) coin
  for coin in "$@"; do lines+=("click $coin" settle); done
  [[ $pointer == none ]] || lines+=("move $pointer" settle)
  "$TESSARO" --headless --clock "$clock" --script <(printf '%s\n' "${lines[@]}" \
    "shot $WORK/$name.png" "key Escape" settle "key a") >/dev/null 2>&1 || fail "headless $name"
}

# rebuild_key NAME KEY: presses KEY, waits for the game played again, and
# checks that the window shows the picture NAME.
rebuild_key() {
  local before
  before=$(trace_count window "trace: rebuilt")
  xdotool key "$2"
  wait_trace window "trace: rebuilt" $((before + 1))
  wait_still window
  wait_picture "$WORK/$1.png" "$WORK/window-$1.png"
  echo "$1: $(grep "trace: rebuilt" "$WORK/window.err" | tail -n 1)"
}

click_coin() {
  read -r x y <<<"$1"
  click_pixel window "$x" "$y"
}

for mode in 1 0; do
  clock=10:20:30.40
  headless_after two-$mode $mode "$C" "$A" "$B"
  headless_after one-$mode $mode "$B" "$A"
  headless_after abd-$mode $mode none "$A" "$B" "$D"
  headless_after ab-d-$mode $mode "$D" "$A" "$B"
  headless_after abde-$mode $mode none "$A" "$B" "$D" "$E"

  start_game window --plain --square-pixels --scale 2 --clock "$clock" --no-results
  press_key window "$mode"
  click_coin "$A"
  # B and C while A's run turns: held, and made one after the other.
  read -r bx by <<<"$B"
  read -r cx cy <<<"$C"
  before=$(trace_count window "click busy")
  xdotool mousemove --window "$WIN" $((2 * bx)) $((2 * by)) click 1
  xdotool mousemove --window "$WIN" $((2 * cx)) $((2 * cy)) click 1
  wait_trace window "click busy" $((before + 1))
  headless_after abc-$mode $mode none "$A" "$B" "$C"
  wait_picture "$WORK/abc-$mode.png" "$WORK/window-abc-$mode.png"

  rebuild_key two-$mode u
  rebuild_key one-$mode ctrl+z
  rebuild_key two-$mode r
  # The desktop's pointer is elsewhere: the next click is made where it is.
  click_coin "$D"
  wait_picture "$WORK/abd-$mode.png" "$WORK/window-abd-$mode.png"
  # Nothing left to redo: R changes nothing.
  before=$(trace_count window "trace: rebuilt")
  xdotool key r
  sleep 0.3
  (($(trace_count window "trace: rebuilt") == before)) || fail "redo after a new click"
  rebuild_key ab-d-$mode u
  rebuild_key abd-$mode ctrl+shift+z
  rebuild_key ab-d-$mode ctrl+z
  rebuild_key abd-$mode ctrl+y

  # Escape by mistake: U at the closing notice brings the game back.
  press_key window Escape
  to_notice window
  before=$(trace_count window "trace: rebuilt")
  xdotool key u
  wait_trace window "trace: rebuilt" $((before + 1))
  wait_still window
  wait_picture "$WORK/abd-$mode.png" "$WORK/window-back-$mode.png"
  click_coin "$E"
  wait_picture "$WORK/abde-$mode.png" "$WORK/window-abde-$mode.png"
  press_key window Escape
  to_notice window
  xdotool key b
  wait_game
  ((STATUS == 0)) || fail "exit status $STATUS, expected 0"
done
# A recording ends at the first undo, saying so: a script has no undo, and
# what it holds replays the game as it stood then.
clock=10:20:30.40
headless_after ab-rec 1 none "$A" "$B"
record="$WORK/game.script"
start_game window --plain --square-pixels --scale 2 --clock "$clock" --no-results --record "$record"
press_key window 1
click_coin "$A"
click_coin "$B"
# The game has B's release before the undo: a window behind under load may
# still hold it when U comes, and the recording ends with the button down.
wait_picture "$WORK/ab-rec.png" "$WORK/window-ab-rec.png"
before=$(trace_count window "trace: rebuilt")
xdotool key u
wait_trace window "trace: rebuilt" $((before + 1))
click_coin "$C"
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS with a recording"
grep -q "the recording ends at the first undo" "$WORK/window.err" || fail "no word of the recording's end"
printf 'settle\nshot %s\n' "$WORK/replayed.png" >>"$record"
"$TESSARO" --headless --clock "$clock" --script "$record" >/dev/null 2>&1 || true
same_pixels "$WORK/replayed.png" "$WORK/ab-rec.png"
echo "pass"
