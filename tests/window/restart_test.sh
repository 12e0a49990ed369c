# A new or the same board shows its first frame within 100 ms of the key,
# whatever came before it (a mouse click, a click by Space or Enter, the help,
# a hint, the marks, a replay) and however long the window has run; it shows
# what the headless run of its clock shows, in the mode of the game it ends.
# Shift+F2 stops at the mode prompt; a game left mid-play is kept as left.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
# A wait of the player's, and the board still.
sleep 2
new_game "a wait" F3 1
[[ $CLOCK == 12:00:00.00 ]] || fail "F3 dealt the board of $CLOCK"

click_pixel window 85 65
new_game "a mouse click" F2 1
[[ $CLOCK != 12:00:00.00 ]] || fail "F2 dealt the same board"

for key in space Return; do
  before=$(trace_count window "click busy")
  xdotool key "$key"
  wait_trace window "click busy" $((before + 1))
  wait_still window
  new_game "a click by $key" F3 1
done

# The help over the board, and the board again once a key closes it.
capture_half "$WORK/board.png"
panel_shown() { ! shows_picture "$WORK/board.png"; }
xdotool key F1
wait_for panel_shown || fail "no help panel"
xdotool key a
wait_picture "$WORK/board.png" "$WORK/closed.png"
new_game "the help" F3 1

# The hint comes once the solver has answered.
before=$(trace_count window "trace: hint ")
xdotool key h
wait_hint window $((before + 1))
wait_still window
new_game "a hint" F2 1

# (The plain window draws no marks: the keys are taken in turn with the F3.)
xdotool key F6
xdotool key F6
new_game "the marks" F3 1

# Shift+F2: the prompt, for the player to answer; the game after keeps the
# mode chosen there.
before=$(trace_count window "new game ->")
xdotool key shift+F2
wait_trace window "new game ->" $((before + 1))
grep "new game ->" "$WORK/window.err" | tail -n 1 | grep -q "mode prompt" ||
  fail "Shift+F2 did not stop at the mode prompt"
press_key window 0
wait_still window
new_game "a hard game" F3 0
# A quit game, and R at its closing notice: the same board, still hard.
press_key window Escape
to_notice window
new_game "the closing notice" r 0

# The window has run a while by now, and waits 5 s more: still within 100 ms.
sleep 5
new_game "a long wait" F3 0

# Each game left in the middle is kept as left, and the quit one as quit.
results="$WORK/data/tessaro/results.tsv"
(($(grep -c $'\tleft\t' "$results") == 10)) || fail "results: $(cat "$results")"
(($(grep -c $'\tquit\t' "$results") == 1)) || fail "results: $(cat "$results")"
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"

# After a replay that ends at its closing notice, R plays its board again.
script="$WORK/game.script"
cat >"$script" <<'SCRIPT'
# tessaro --headless --clock 09:30:00.00 --script game.script
wait 300
key 1
wait 400
click 85 65
settle
wait 2000
key Escape
wait 300
key a
SCRIPT
start_game window --plain --square-pixels --scale 2 --replay "$script"
# The script lasts about 3.5 s of real time and ends at the closing notice.
wait_for trace_at_least window "closing notice" 1 || fail "the replay never reached the closing notice"
new_game "a replay" r 1
[[ $CLOCK == 09:30:00.00 ]] || fail "R after the replay dealt the board of $CLOCK"
echo "pass"
