# Hints: H points at the next click of the solver's shortest game and marks
# the cell around the picture for a moment; H and Space typed at once click
# the hinted cell, so that hint after hint follows that game; and a burst of
# H presses holds up no key typed after it.
source "$(dirname "$0")/lib.sh"
need import convert
start_xvfb

# The solver's game for the board: the cells a player who follows the
# hints clicks, in order.
"$TESSARO" --solve normal --clock 09:30:00.00 --solution "$WORK/won.script" >/dev/null
mapfile -t cells < <(awk '$1 == "click" { print "column " int($2 / 25) " row " int($3 / 25) }' \
  "$WORK/won.script")
((${#cells[@]} > 10)) || fail "the solver's game has ${#cells[@]} clicks"

# The colour of pixel (X, Y) of a shot, as #RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

start_game window --square-pixels --scale 2 --clock 09:30:00.00
press_key window 1
xdotool key h
wait_hint window 1
grep -q "trace: hint ${cells[0]} for 1 presses" "$WORK/window.err" ||
  fail "the first hint is not the solver's first click, ${cells[0]}"

# The mark: the cell's edge white, drawn by the window over the picture,
# and gone again after a moment.
read -r _ column _ row <<<"${cells[0]}"
x=$((25 * column + 1))
y=$((25 * row + 12))
wait_still window
capture_half "$WORK/marked.png"
[[ $(pixel "$WORK/marked.png" "$x" "$y") == FFFFFF ]] || fail "no mark on the hinted cell"
unmarked() {
  capture_half "$WORK/unmarked.png"
  [[ $(pixel "$WORK/unmarked.png" "$x" "$y") != FFFFFF ]]
}
wait_for unmarked || fail "the mark stays"

# H and Space at once: each click lands on the hint, and the next hint is
# the solver's next click.
for ((k = 0; k < 6; k++)); do
  before=$(trace_count window "click busy")
  xdotool key h space
  wait_trace window "click busy" $((before + 1))
  wait_still window
done
mapfile -t shown < <(grep -o "trace: hint column [0-9]* row [0-9]*" "$WORK/window.err" |
  sed 's/trace: hint //')
for ((k = 0; k < 6; k++)); do
  [[ ${shown[k + 1]} == "${cells[k]}" ]] ||
    fail "hint $((k + 2)) is ${shown[k + 1]:-none}, the solver's click $((k + 1)) is ${cells[k]}"
done

# A click of the player's own takes the game off the solver's way: each
# hint from here needs a search. Five hundred H presses (2 ms apart, or X
# takes them for a held key's repeats), then Escape: the Escape is answered
# at once, the hints coming when they come, not one search per press on
# the window's thread.
click_pixel window 137 87
presses=$(printf 'h %.0s' {1..500})
before=$(trace_count window "key press ->")
# shellcheck disable=SC2086
xdotool key --delay 2 $presses Escape
typed=$EPOCHREALTIME
wait_trace window "key press ->" $((before + 1))
waited_ms=$(((${EPOCHREALTIME/./} - ${typed/./}) / 1000))
((waited_ms < 1000)) || fail "Escape waited $waited_ms ms behind the hints"
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "pass"
