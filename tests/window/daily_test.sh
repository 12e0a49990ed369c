# --daily in the window deals the board of today's date: the title names the
# date's clock, and the window shows what the headless run of that clock
# shows.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

# 24 December 2026 deals the board of 09:07:20.58 (docs/guide.md).
TESSARO_TODAY=2026-12-24 start_game window --daily --plain --square-pixels --scale 2
[[ $(xdotool getwindowname "$WIN") == "Tessaro 09:07:20.58" ]] ||
  fail "the title is $(xdotool getwindowname "$WIN")"
press_key window 1
wait_still window
capture_half "$WORK/window.png"
headless_board 09:07:20.58 1 "$WORK/headless.png"
same_pixels "$WORK/window.png" "$WORK/headless.png"
echo "the daily board of 2026-12-24 in the window"

# The game is kept as the date's daily game.
press_key window Escape
to_notice window
xdotool key b
wait_game
grep -q $'^2026-12-24\t09:07:20.58\tnormal\tquit\t0\t0\t0\t[0-9-]*\t0\t1$' \
  "$XDG_DATA_HOME/tessaro/results.tsv" ||
  fail "not kept as a daily game: $(cat "$XDG_DATA_HOME/tessaro/results.tsv")"
echo "kept as the daily game of 2026-12-24"
