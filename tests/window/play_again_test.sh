# Another game without leaving the window: F3 and R at the closing notice
# deal the same board again, F2 and N a new one from the time of day now,
# each in the mode of the game it ends; each shows what the headless run of
# its clock shows.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
wait_still window

new_game "the first board" F3 1
[[ $CLOCK == 12:00:00.00 ]] || fail "F3 dealt the board of $CLOCK"
new_game "the same board" F2 1
[[ $CLOCK != 12:00:00.00 ]] || fail "F2 dealt the same board"
first=$CLOCK

# At the closing notice: R plays the board of the game that ended again.
press_key window Escape
to_notice window
new_game "a quit game" r 1
[[ $CLOCK == "$first" ]] || fail "R dealt the board of $CLOCK, not $first"

# N deals a new one; any other key closes.
press_key window Escape
to_notice window
new_game "another quit game" n 1
[[ $CLOCK != "$first" ]] || fail "N dealt the same board"
press_key window Escape
to_notice window
kill -0 "$GAME" 2>/dev/null || fail "the window did not wait on the closing notice"
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
grep -q "Tessaro! 2026" "$WORK/window.out" || fail "no closing notice on standard output"
# Three games ended by Escape, each kept once; two left by F3 and F2.
results="$WORK/data/tessaro/results.tsv"
(($(grep -c $'\tquit\t' "$results") == 3)) || fail "results: $(cat "$results")"
(($(grep -c $'\tleft\t' "$results") == 2)) || fail "results: $(cat "$results")"
echo "pass"
