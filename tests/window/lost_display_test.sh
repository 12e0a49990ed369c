# A display that goes away mid-game (its X server killed) ends the run
# cleanly: exit status 4 and a message that says so, the recording so far
# written (it replays headless to the picture the window showed), the game
# kept in the results as it stood, and no temporary file left. A window that
# another program destroys ends the run the same way, where Xlib's own error
# handler would end the process with its message and keep nothing.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb
xvfb=${STARTED[0]}

record="$WORK/game.script"
start_game window --plain --square-pixels --scale 2 --record "$record"
press_key window 1
click_pixel window 85 65
click_pixel window 160 110
capture_half "$WORK/window.png"
kill "$xvfb"
wait_game
((STATUS == 4)) || fail "exit status $STATUS, expected 4"
grep -q "tessaro: the display $DISPLAY went away" "$WORK/window.err" ||
  fail "no message that the display went away"
grep -q "what was recorded is kept in '$record'" "$WORK/window.err" ||
  fail "no message naming the recording"
grep -q "X connection" "$WORK/window.err" && fail "Xlib's own message"
[[ ! -s $WORK/window.out ]] || fail "standard output: $(cat "$WORK/window.out")"
leftovers=$(find "$WORK" -maxdepth 1 -name '.tessaro-*')
[[ -z $leftovers ]] || fail "temporary files left: $leftovers"

# The result: the game as it stood, left after two clicks.
results="$XDG_DATA_HOME/tessaro/results.tsv"
[[ -f $results ]] || fail "no results file"
tail -n 1 "$results" | grep -qP '\tnormal\tleft\t2\t' || fail "result: $(tail -n 1 "$results")"

# The recording plays on to the moment the display went: shot there, the
# replay shows what the window showed, and ends as a script that ran out.
header=$(head -n 1 "$record")
[[ $header =~ ^"# tessaro --headless --clock "([0-9:.]+)" --script " ]] ||
  fail "recording header: $header"
clock=${BASH_REMATCH[1]}
tail -n 1 "$record" | grep -q '^wait ' || fail "the recording does not wait to its end"
replay="$WORK/replay.script"
{ cat "$record"; echo "shot $WORK/replay.png"; } >"$replay"
status=0
"$TESSARO" --headless --clock "$clock" --script "$replay" >"$WORK/replay.out" 2>"$WORK/replay.err" ||
  status=$?
((status == 3)) || fail "the replay: exit status $status, expected 3"
same_pixels "$WORK/replay.png" "$WORK/window.png"

# A display that goes at the closing notice after Escape: the quit, held
# there while U could still take the Escape back, is kept.
rm -f "$WORK/displayfd"
start_xvfb
xvfb=${STARTED[-1]}
start_game notice --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key notice 1
click_pixel notice 85 65
press_key notice Escape
to_notice notice
kill "$xvfb"
wait_game
((STATUS == 4)) || fail "at the closing notice: exit status $STATUS, expected 4"
tail -n 1 "$results" | grep -qP '\tnormal\tquit\t1\t' || fail "at the closing notice: $(tail -n 1 "$results")"

# The window destroyed by another program, mid-game.
rm -f "$WORK/displayfd"
start_xvfb
start_game destroyed --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key destroyed 1
click_pixel destroyed 85 65
xdotool windowclose "$WIN"
wait_game
((STATUS == 4)) || fail "a destroyed window: exit status $STATUS, expected 4"
grep -q "tessaro: the window went away (the X server of the display $DISPLAY refused a request" \
  "$WORK/destroyed.err" || fail "no message that the window went away: $(cat "$WORK/destroyed.err")"
grep -q "X Error" "$WORK/destroyed.err" && fail "Xlib's own message at a destroyed window"
tail -n 1 "$results" | grep -qP '\tnormal\tleft\t1\t' || fail "a destroyed window: $(tail -n 1 "$results")"
echo "pass"
