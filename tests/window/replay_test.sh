# --replay plays a script in the window in real time and ends on the screen
# the headless replay of the same script ends on.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

# replay_shows_headless NAME: plays $WORK/NAME.script headless to a shot,
# then in the window until the script has ended, and holds the window's
# picture to the shot.
replay_shows_headless() {
  local name=$1
  { cat "$WORK/$name.script"; echo "settle"; echo "shot $WORK/$name-headless.png"; } \
    >"$WORK/$name-shot.script"
  "$TESSARO" --headless --clock 12:00:00.00 --script "$WORK/$name-shot.script" >/dev/null 2>&1 ||
    true
  [[ -s $WORK/$name-headless.png ]] || fail "$name: the headless run made no shot"
  # The clock comes from the script's first line, as --record writes it.
  start_game "$name" --plain --square-pixels --scale 2 --replay "$WORK/$name.script"
  wait_trace "$name" "replay ended" 1
  wait_still "$name"
  capture_half "$WORK/$name.png"
  same_pixels "$WORK/$name.png" "$WORK/$name-headless.png"
}

cat >"$WORK/game.script" <<'SCRIPT'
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
start=$SECONDS
# The script lasts about 5 s of real time; its last key brings up the
# summary, where the game waits for the player.
replay_shows_headless game
((SECONDS - start >= 3)) || fail "the replay ran faster than real time"
# Then the player has the game: a key ends the summary.
to_notice game
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
grep -q "Tessaro! 2026" "$WORK/game.out" || fail "no closing notice"

# The waits count from the program's first poll, as the headless run counts
# them. The second click lands a millisecond before the end of the first
# click's flip and is swallowed; counted from a moment later it would be a
# click of its own, with a flip of its own.
cat >"$WORK/timing.script" <<'SCRIPT'
# tessaro --headless --clock 12:00:00.00 --script timing.script
wait 300
key 1
wait 400
click 85 65
wait 271
click 85 65
wait 1500
SCRIPT
replay_shows_headless timing
press_key timing Escape
to_notice timing
xdotool key b
wait_game
((STATUS == 0)) || fail "timing: exit status $STATUS, expected 0"

# A malformed replay is refused before anything starts.
echo "jump 3" >"$WORK/bad.script"
status=0
"$TESSARO" --replay "$WORK/bad.script" 2>"$WORK/bad.err" || status=$?
((status == 2)) || fail "a malformed replay gave status $status"
grep -q "line 1" "$WORK/bad.err" || fail "no line named: $(cat "$WORK/bad.err")"
echo "pass"
