# F1 shows the help panel over the picture and any key closes it; while it is
# up the game's clock stands still, even in the middle of a flip.
source "$(dirname "$0")/lib.sh"
need import convert
start_xvfb

start_game window --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
# The first click points up: from the bottom row it turns 8 coins, 16 ticks.
xdotool mousemove --window "$WIN" $((2 * 85)) $((2 * 185)) click 1
xdotool key F1
sleep 1.5
import -window "$WIN" "$WORK/help.png"
# The panel's title is in yellow, which the play screen never shows.
yellow=$(convert "$WORK/help.png" -fill black +opaque "#FFFF55" -format "%[fx:maxima.r>0]" info:)
[[ $yellow == 1 ]] || fail "no help panel on the screen"
xdotool key a
wait_trace window "click busy" 1
line=$(grep "click busy" "$WORK/window.err" | head -n 1)
[[ $line =~ busy\ for\ ([0-9.]+)\ ms,\ ([0-9]+)\ ticks ]] || fail "trace: $line"
ms=${BASH_REMATCH[1]%.*}
ticks=${BASH_REMATCH[2]}
# The flip's 16 ticks and at most one more while the button is seen up
# again; the 1.5 s of help would have been 27 ticks.
((ticks >= 16 && ticks <= 17)) || fail "the flip took $ticks ticks with the help up, expected 16"
((ms >= 1500)) || fail "the flip took $ms ms: the help did not stay up"
sleep 0.2
import -window "$WIN" "$WORK/after.png"
yellow=$(convert "$WORK/after.png" -fill black +opaque "#FFFF55" -format "%[fx:maxima.r>0]" info:)
[[ $yellow == 0 ]] || fail "the help panel stayed after a key"
# "?" shows it too.
xdotool key question
sleep 0.3
import -window "$WIN" "$WORK/question.png"
yellow=$(convert "$WORK/question.png" -fill black +opaque "#FFFF55" -format "%[fx:maxima.r>0]" info:)
[[ $yellow == 1 ]] || fail "? showed no help panel"
xdotool key a
sleep 0.2
# The keys that closed the help did not reach the game: Escape still ends it.
press_key window Escape
press_key window a
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "pass"
