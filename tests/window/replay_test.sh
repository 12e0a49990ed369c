# --replay plays a script in the window in real time and ends on the screen
# the headless replay of the same script ends on.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

script="$WORK/game.script"
cat >"$script" <<'SCRIPT'
# tessaro --headless --clock 12:00:00.00 --script game.script
wait 300
key 1
wait 400
move 85 65
wait 100
press
wait 55
release
wait 1500
click 160 185
settle
move 40 110
click 40 110
wait 1200
key Escape
SCRIPT
{ cat "$script"; echo "settle"; echo "shot $WORK/headless.png"; } >"$WORK/shot.script"
"$TESSARO" --headless --clock 12:00:00.00 --script "$WORK/shot.script" >/dev/null 2>&1 || true
[[ -s $WORK/headless.png ]] || fail "the headless run made no shot"

start=$SECONDS
# The clock comes from the script's first line, as --record writes it.
start_game window --plain --square-pixels --scale 2 --replay "$script"
# The script lasts about 5 s of real time; its last key brings up the
# summary, where the game waits for the player.
wait_trace window "replay ended" 1
wait_still window
capture_half "$WORK/window.png"
same_pixels "$WORK/window.png" "$WORK/headless.png"
((SECONDS - start >= 3)) || fail "the replay ran faster than real time"
# Then the player has the game: a key ends the summary.
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
grep -q "Tessaro! 2026" "$WORK/window.out" || fail "no closing notice"

# A malformed replay is refused before anything starts.
echo "jump 3" >"$WORK/bad.script"
status=0
"$TESSARO" --replay "$WORK/bad.script" 2>"$WORK/bad.err" || status=$?
((status == 2)) || fail "a malformed replay gave status $status"
grep -q "line 1" "$WORK/bad.err" || fail "no line named: $(cat "$WORK/bad.err")"
echo "pass"
