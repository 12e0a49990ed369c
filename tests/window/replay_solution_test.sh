# The won game that --solve --solution writes names its clock on its second
# line: --replay plays it on that board, to the win, without being told.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

"$TESSARO" --solve normal --clock 06:17:00.00 --solution "$WORK/won.script" >/dev/null
# Without its last key the game stays on the summary of the win.
[[ $(tail -n 1 "$WORK/won.script") == "key Space" ]] || fail "the solution does not end as it did"
sed '$d' "$WORK/won.script" >"$WORK/summary.script"
{ cat "$WORK/summary.script"; echo "settle"; echo "shot $WORK/headless.png"; } >"$WORK/shot.script"
"$TESSARO" --headless --clock 06:17:00.00 --script "$WORK/shot.script" >/dev/null 2>&1 || true
[[ -s $WORK/headless.png ]] || fail "the headless run made no shot"

start_game window --plain --square-pixels --scale 2 --replay "$WORK/summary.script"
# A hundred clicks and their flips take about a minute and a half.
deadline=$((SECONDS + 200))
until capture_half "$WORK/window.png" &&
  [[ $(compare -metric AE "$WORK/window.png" "$WORK/headless.png" null: 2>&1) == 0 ]]; do
  ((SECONDS < deadline)) || same_pixels "$WORK/window.png" "$WORK/headless.png"
  kill -0 "$GAME" 2>/dev/null || fail "the game ended before the summary"
  sleep 0.5
done
# The script's last wait ends; then the player's key ends the summary, and
# another closes the window on the closing notice.
wait_trace window "replay ended" 1
to_notice window b
xdotool key c
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
grep -q "Tessaro! 2026" "$WORK/window.out" || fail "no closing notice"
echo "pass"
