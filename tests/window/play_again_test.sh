# Another game without leaving the window: F3 and R at the closing notice
# deal the same board again, F2 and N a new one from the time of day now.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

# The board of the game the window shows now, after the key 1.
board_shot() {
  press_key window 1
  sleep 0.3
  capture_half "$1"
}

differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
board_shot "$WORK/first.png"

xdotool key F3
sleep 0.3
board_shot "$WORK/same.png"
same_pixels "$WORK/first.png" "$WORK/same.png"

xdotool key F2
sleep 0.3
board_shot "$WORK/new.png"
[[ $(differing_pixels "$WORK/first.png" "$WORK/new.png") != 0 ]] || fail "F2 dealt the same board"

# At the closing notice: R plays the board of the game that ended again.
press_key window Escape
press_key window a
sleep 0.3
xdotool key r
sleep 0.3
board_shot "$WORK/again.png"
same_pixels "$WORK/new.png" "$WORK/again.png"

# N deals a new one; any other key closes.
press_key window Escape
press_key window a
sleep 0.3
xdotool key n
sleep 0.3
board_shot "$WORK/next.png"
[[ $(differing_pixels "$WORK/new.png" "$WORK/next.png") != 0 ]] || fail "N dealt the same board"
press_key window Escape
press_key window a
sleep 0.3
kill -0 "$GAME" 2>/dev/null || fail "the window did not wait on the closing notice"
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
grep -q "Tessaro! 2026" "$WORK/window.out" || fail "no closing notice on standard output"
# Three games ended by Escape, each kept once.
results="$WORK/data/tessaro/results.tsv"
(($(grep -c $'\tquit\t' "$results") == 3)) || fail "results: $(cat "$results")"
echo "pass"
