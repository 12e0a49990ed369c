# A replay's waits count from the program's first poll, as the headless run
# counts them. Here the second click lands a millisecond before the end of
# the first click's flip and is swallowed; counted from a moment later it
# would be a click of its own, with a flip of its own.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

script="$WORK/game.script"
cat >"$script" <<'SCRIPT'
# tessaro --headless --clock 12:00:00.00 --script game.script
wait 300
key 1
wait 400
click 85 65
wait 271
click 85 65
wait 1500
SCRIPT
{ cat "$script"; echo "settle"; echo "shot $WORK/headless.png"; } >"$WORK/shot.script"
"$TESSARO" --headless --clock 12:00:00.00 --script "$WORK/shot.script" >/dev/null 2>&1 || true
[[ -s $WORK/headless.png ]] || fail "the headless run made no shot"

start_game window --plain --square-pixels --scale 2 --replay "$script"
wait_trace window "replay ended" 1
wait_still window
capture_half "$WORK/window.png"
same_pixels "$WORK/window.png" "$WORK/headless.png"
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "pass"
