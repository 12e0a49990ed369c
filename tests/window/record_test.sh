# A game played in the window with --record replays headless to the same
# end: the same summary on the screen, the same standard output and exit
# status. Clicks follow each other fast, one with the right button, and a
# key is typed while a flip plays, so the replay has to hit the same moments.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

record="$WORK/game.script"
start_game window --plain --square-pixels --scale 2 --record "$record"
press_key window 1
click_pixel window 85 65
xdotool mousemove --window "$WIN" $((2 * 160)) $((2 * 185)) click 1
xdotool mousemove --window "$WIN" $((2 * 40)) $((2 * 110)) click 3 key x
# The three clicks and the key played out, the summary drawn.
wait_for trace_at_least window "click busy" 2 || fail "the clicks never played out"
wait_still window
press_key window Escape
wait_still window
capture_half "$WORK/window-summary.png"
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "the window: exit status $STATUS, expected 0"

# The recording starts with the command line that replays it.
header=$(head -n 1 "$record")
[[ $header =~ ^"# tessaro --headless --clock "([0-9:.]+)" --script " ]] ||
  fail "recording header: $header"
clock=${BASH_REMATCH[1]}

# The replay takes a shot where the player pressed the key that left the
# summary.
last_key=$(grep -n '^key ' "$record" | tail -n 1 | cut -d: -f1)
replay="$WORK/replay.script"
sed "${last_key}i shot $WORK/replay-summary.png" "$record" >"$replay"
status=0
"$TESSARO" --headless --clock "$clock" --script "$replay" >"$WORK/replay.out" 2>"$WORK/replay.err" ||
  status=$?
((status == STATUS)) || fail "the replay: exit status $status, the window's $STATUS"
cmp -s "$WORK/replay.out" "$WORK/window.out" || fail "the replay's standard output differs"
grep -q "Tessaro! 2026" "$WORK/replay.out" || fail "no closing notice from the replay"
same_pixels "$WORK/replay-summary.png" "$WORK/window-summary.png"
echo "pass"
