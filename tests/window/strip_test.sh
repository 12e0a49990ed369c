# The status strip under the picture: F6 at the mode prompt says that the
# marks are on, and Ctrl+C copies the board's replay link, the clicks so far
# included, with a note in the strip; under the closing notice of a quit the
# strip offers U.
source "$(dirname "$0")/lib.sh"
need import convert compare xclip
start_xvfb

strip_shot() {
  import -window "$WIN" "$WORK/full.png"
  # The strip is what lies under the 640 x 400 picture.
  convert "$WORK/full.png" -crop 640x100+0+400 +repage "$1"
}

differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Types a key and waits for the strip's next text to be shown.
strip_key() {
  local before
  before=$(trace_count window "strip shows")
  xdotool key "$1"
  wait_trace window "strip shows" $((before + 1))
}

start_game window --square-pixels --scale 2 --clock 12:00:00.00
wait_still window
strip_shot "$WORK/prompt.png"
strip_key F6
strip_shot "$WORK/marks.png"
[[ $(differing_pixels "$WORK/prompt.png" "$WORK/marks.png") != 0 ]] ||
  fail "F6 at the prompt changed nothing in the strip"
strip_key F6
strip_shot "$WORK/unmarked.png"
same_pixels "$WORK/prompt.png" "$WORK/unmarked.png"

press_key window 1
click_pixel window 85 65
click_pixel window 160 185
strip_shot "$WORK/before.png"
strip_key ctrl+c
link=$(xclip -o -selection clipboard) || fail "nothing on the clipboard"
# The compact code of the game at 12:00:00.00 in normal play, moves d3 g8.
[[ $link == "#g=oPWAKXQc2" ]] || fail "copied: $link"
strip_shot "$WORK/copied.png"
[[ $(differing_pixels "$WORK/before.png" "$WORK/copied.png") != 0 ]] ||
  fail "no note in the strip for the copied link"
# The note goes at the next press; the game never saw the Ctrl+C.
press_key window Escape
to_notice window
# Under the closing notice of a quit, the keys that follow it: U takes the
# Escape back.
wait_for grep -q "strip shows .*| U undo  N new  R same  Other: close" "$WORK/window.err" ||
  fail "the strip at the closing notice: $(grep "strip shows" "$WORK/window.err" | tail -n 1)"
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
results="$WORK/data/tessaro/results.tsv"
grep -q $'\tnormal\tquit\t2\t' "$results" || fail "results: $(cat "$results")"
echo "pass"
