# D at the mode prompt deals today's daily board: the PC starts again at the
# date's clock and the player answers its prompt; the game is kept marked
# daily under the board's date, and S at its closing notice copies the share
# text with its replay link. After a game not daily, S copies nothing.
source "$(dirname "$0")/lib.sh"
need import convert compare xclip
start_xvfb

# 24 December 2026 deals the board of 09:07:20.58 (docs/guide.md).
export TESSARO_TODAY=2026-12-24
start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
before=$(trace_count window "new game ->")
xdotool key d
wait_trace window "new game ->" $((before + 1))
grep "new game ->" "$WORK/window.err" | tail -n 1 | grep -q "mode prompt of clock 09:07:20.58 presented" ||
  fail "D dealt $(grep "new game ->" "$WORK/window.err" | tail -n 1)"
[[ $(xdotool getwindowname "$WIN") == "Tessaro 09:07:20.58" ]] ||
  fail "the title is $(xdotool getwindowname "$WIN")"
# The prompt is the player's to answer.
wait_still window
capture_half "$WORK/prompt.png"
press_key window 1
wait_still window
capture_half "$WORK/window.png"
headless_board 09:07:20.58 1 "$WORK/headless.png"
same_pixels "$WORK/window.png" "$WORK/headless.png"
click_pixel window 85 65
# The strip from here on, for its notes.
xdotool key F5
wait_trace window "strip shows" 1

press_key window Escape
to_notice window
echo -n "nothing" | xclip -selection clipboard
xdotool key s
wait_for grep -q "strip shows Share text copied" "$WORK/window.err" || fail "no note of the share text"
text=$(xclip -o -selection clipboard)
[[ $text =~ ^Tessaro\ 2026-12-24\ normal:\ quit\ after\ 1\ click(\ \(par\ [0-9]+\))?\ \#g=[A-Za-z0-9_-]+$ ]] ||
  fail "shared: $text"
# The link is the game's, the one Ctrl+C copies.
clipboard_changed() { [[ $(xclip -o -selection clipboard) != "$text" ]]; }
xdotool key ctrl+c
wait_for clipboard_changed || fail "Ctrl+C copied nothing"
[[ $text == *" $(xclip -o -selection clipboard)" ]] || fail "the share text's link is not the game's"

# N: the next board is no daily one, and has nothing to share.
before=$(trace_count window "new game ->")
xdotool key n
wait_trace window "new game ->" $((before + 1))
wait_still window
press_key window Escape
to_notice window
xdotool key s
wait_for grep -q "strip shows Only a daily game has a share text" "$WORK/window.err" ||
  fail "S after a game not daily said nothing"
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"

# The daily game is kept as the date's, marked daily; the other not.
results=$XDG_DATA_HOME/tessaro/results.tsv
head -n 2 "$results" | tail -n 1 | grep -q $'\tundos\tdaily$' || fail "the results' header: $(head -n 2 "$results")"
grep -q $'^2026-12-24\t09:07:20.58\tnormal\tquit\t1\t[0-9]*\t0\t[0-9-]*\t0\t1$' "$results" ||
  fail "the daily game is not kept as daily: $(cat "$results")"
(($(grep -c $'\t0$' "$results") == 1)) || fail "the game after is not kept as not daily: $(cat "$results")"
echo "D deals the daily board; S shares it"
