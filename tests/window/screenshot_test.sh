# The window shows what the headless mode shows: a coin clicked in the window
# and the same click in a script give the same picture, pixel for pixel, and
# the same game ends the same way.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

# A coin on the third row, in the fourth column, and a move off the board.
script="$WORK/same.script"
cat >"$script" <<'SCRIPT'
key 1
settle
move 85 65
press
release
settle
shot WORK/headless.png
key Escape
settle
key a
SCRIPT
sed -i "s|WORK|$WORK|" "$script"
"$TESSARO" --headless --clock 12:00:00.00 --script "$script" >"$WORK/headless.out" ||
  fail "the headless run failed"

start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
click_pixel window 85 65
capture_half "$WORK/window.png"
same_pixels "$WORK/window.png" "$WORK/headless.png"

press_key window Escape
to_notice window
# The closing notice stays until one more key.
kill -0 "$GAME" 2>/dev/null || fail "the window did not wait on the closing notice"
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
grep -q "Tessaro! 2026" "$WORK/window.out" || fail "no closing notice on standard output"
cmp -s "$WORK/window.out" "$WORK/headless.out" || fail "standard output differs from the headless run"
echo "pass"
