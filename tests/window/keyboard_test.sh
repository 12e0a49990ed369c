# Keyboard play: the arrows move the pointer one cell and Space presses the
# button, which plays the same click as the mouse on the middle of that cell.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

# The pointer starts on (160, 100), cell (6, 4); Left and Up take it to
# cell (5, 3), whose middle is (137, 87).
script="$WORK/keys.script"
cat >"$script" <<SCRIPT
key 1
settle
move 137 87
press
release
settle
shot $WORK/headless.png
SCRIPT
"$TESSARO" --headless --clock 12:00:00.00 --script "$script" >/dev/null 2>&1 || true
[[ -s $WORK/headless.png ]] || fail "the headless run made no shot"

start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
# The desktop's pointer to where the driver's reset put the game's.
xdotool mousemove --window "$WIN" $((2 * 160)) $((2 * 100))
xdotool key Left
wait_trace window "pointer stepped to column 5 row 4" 1
wait_still window
xdotool key Up
wait_trace window "pointer stepped to column 5 row 3" 1
wait_still window
before=$(trace_count window "click busy")
xdotool key space
wait_trace window "click busy" $((before + 1))
wait_still window
capture_half "$WORK/window.png"
same_pixels "$WORK/window.png" "$WORK/headless.png"

press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "pass"
