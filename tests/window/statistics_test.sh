# F4 shows the statistics of the results kept over the picture, any key
# closes it, and while it is up the game's clock stands still; a game quit
# is counted once it is left (at its closing notice U may still take the
# Escape back). An empty history says so.
source "$(dirname "$0")/lib.sh"
need import convert
start_xvfb

results="$WORK/data/tessaro/results.tsv"
mkdir -p "$(dirname "$results")"
# Normal play: wins 3, 0 and 6 clicks over par; hard play: a win whose par
# was not known.
printf '# tessaro results 2\ndate\tclock\tmode\toutcome\tclicks\tflips\thints\tpar\n' >"$results"
printf '2026-12-20\t10:00:00.00\tnormal\twin\t41\t300\t0\t38\n' >>"$results"
printf '2026-12-21\t10:00:00.00\tnormal\twin\t38\t300\t0\t38\n' >>"$results"
printf '2026-12-22\t10:00:00.00\tnormal\twin\t44\t300\t0\t38\n' >>"$results"
printf '2026-12-22\t10:00:00.00\thard\twin\t50\t300\t0\t-\n' >>"$results"

# The colour of a pixel of the picture (the panel's own pixels, from a
# capture at scale 2), as RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }
# The plot of normal play: an area of 36 rows from y = 82, a game a slot of
# five pixels from x = 70, the marks of games without a bar at y = 119.
slot_x() { echo $((70 + 5 * $1 + 1)); }

start_game window --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
# The first click points up: from the bottom row it turns 8 coins, 16 ticks.
xdotool mousemove --window "$WIN" $((2 * 85)) $((2 * 185)) click 1
xdotool key F4
sleep 1.5
capture_half "$WORK/statistics.png"
[[ $(convert "$WORK/statistics.png" -crop 80x8+120+0 -fill black +opaque "#FFFF55" -format "%[fx:maxima.r>0]" info:) == 1 ]] ||
  fail "no statistics title"
# +3 reaches halfway up the scale of +6; 0 is two pixels on the zero line;
# +6 the whole height; there is no fourth game.
[[ $(pixel "$WORK/statistics.png" "$(slot_x 0)" 100) == 55FF55 ]] || fail "no bar of +3"
[[ $(pixel "$WORK/statistics.png" "$(slot_x 0)" 95) == 000000 ]] || fail "the bar of +3 is too high"
[[ $(pixel "$WORK/statistics.png" "$(slot_x 1)" 116) == 55FF55 ]] || fail "no bar at par"
[[ $(pixel "$WORK/statistics.png" "$(slot_x 2)" 83) == 55FF55 ]] || fail "no bar of +6"
[[ $(pixel "$WORK/statistics.png" "$(slot_x 3)" 110) == 000000 ]] || fail "a fourth game"
[[ $(pixel "$WORK/statistics.png" "$(slot_x 3)" 119) == 000000 ]] || fail "a fourth game's mark"
# Hard play's one game: a grey mark, 52 rows lower.
[[ $(pixel "$WORK/statistics.png" "$(slot_x 0)" 171) == AAAAAA ]] || fail "no mark of the hard win"
xdotool key a
wait_trace window "click busy" 1
line=$(grep "click busy" "$WORK/window.err" | head -n 1)
[[ $line =~ busy\ for\ ([0-9.]+)\ ms,\ ([0-9]+)\ ticks ]] || fail "trace: $line"
ms=${BASH_REMATCH[1]%.*}
ticks=${BASH_REMATCH[2]}
((ticks >= 16 && ticks <= 17)) || fail "the flip took $ticks ticks with the statistics up, expected 16"
((ms >= 1500)) || fail "the flip took $ms ms: the statistics did not stay up"
sleep 0.2
capture_half "$WORK/after.png"
[[ $(pixel "$WORK/after.png" "$(slot_x 2)" 83) != 55FF55 ]] || fail "the statistics stayed after a key"

# The game quit: at its closing notice F4 shows no fourth game yet, and the
# key that closes the panel leaves the notice up; N leaves the game, and
# F4 then shows it, a fourth game, not won.
press_key window Escape
press_key window a
sleep 0.3
xdotool key F4
sleep 0.5
capture_half "$WORK/notice.png"
[[ $(pixel "$WORK/notice.png" "$(slot_x 3)" 119) == 000000 ]] ||
  fail "the game quit is counted at its closing notice"
xdotool key a
sleep 0.3
kill -0 "$GAME" 2>/dev/null || fail "the key that closed the statistics closed the window"
before=$(trace_count window "new game ->")
xdotool key n
wait_trace window "new game ->" $((before + 1))
wait_still window
xdotool key F4
sleep 0.5
capture_half "$WORK/next.png"
[[ $(pixel "$WORK/next.png" "$(slot_x 3)" 119) == FF5555 ]] || fail "the game quit is not counted"
xdotool key a
sleep 0.3
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"

# No history: the panel says so, and has no table.
rm "$results"
start_game empty --square-pixels --scale 2 --clock 12:00:00.00 --no-results
xdotool key F4
sleep 0.5
capture_half "$WORK/off.png"
[[ $(convert "$WORK/off.png" -crop 320x8+0+88 -fill black +opaque "#AAAAAA" -format "%[fx:maxima.r>0]" info:) == 1 ]] ||
  fail "--no-results: no note on the panel"
xdotool key a
sleep 0.2
press_key empty 1
press_key empty Escape
press_key empty a
sleep 0.2
xdotool key b
wait_game

start_game none --square-pixels --scale 2 --clock 12:00:00.00
xdotool key F4
sleep 0.5
capture_half "$WORK/none.png"
[[ $(convert "$WORK/none.png" -crop 320x8+0+88 -fill black +opaque "#AAAAAA" -format "%[fx:maxima.r>0]" info:) == 1 ]] ||
  fail "an empty history: no note"
[[ $(convert "$WORK/none.png" -crop 320x48+0+20 -format "%[fx:maxima.r>0]" info:) == 0 ]] ||
  fail "an empty history shows a table"
xdotool key a
sleep 0.2
press_key none 1
press_key none Escape
press_key none a
sleep 0.2
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "pass"
