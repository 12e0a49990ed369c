# Keys typed during a flip are all read once it ends, with no further input
# to wake the window: the Escape among them shows the quit summary at once,
# the same pixels as the headless host shows after the same keys.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

clock=10:20:30.40
coin_x=85 coin_y=65
"$TESSARO" --headless --clock "$clock" --script <(printf '%s\n' settle "key 1" settle \
  "click $coin_x $coin_y" "key 2" "key 3" "key 4" "key Escape" settle \
  "shot $WORK/headless-summary.png" "key a") >/dev/null || fail "the headless run"

start_game window --plain --square-pixels --scale 2 --clock "$clock"
press_key window 1
xdotool mousemove --window "$WIN" $((2 * coin_x)) $((2 * coin_y))
# Four keys while the three coins of the run turn, and then nothing at all.
xdotool click 1 key 2 3 4 Escape
wait_trace window "click busy" 1
wait_picture "$WORK/headless-summary.png" "$WORK/window-summary.png"
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "pass"
