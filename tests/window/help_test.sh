# F1 shows the help panel over the picture and any key closes it; while it is
# up the game's clock stands still, even in the middle of a flip.
source "$(dirname "$0")/lib.sh"
need import convert
start_xvfb

# Whether the help panel is on the screen: its title is in yellow, which the
# play screen never shows.
panel_shown() {
  import -window "$WIN" "$WORK/shot.png"
  [[ $(convert "$WORK/shot.png" -fill black +opaque "#FFFF55" -format "%[fx:maxima.r>0]" info:) == 1 ]]
}
panel_gone() { ! panel_shown; }

start_game window --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
# The first click points up: from the bottom row it turns 8 coins, 16 ticks.
xdotool mousemove --window "$WIN" $((2 * 85)) $((2 * 185)) click 1
xdotool key F1
wait_for panel_shown || fail "no help panel on the screen"
# The help stays up for 1.5 s: time the game's clock must not see.
sleep 1.5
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
wait_for panel_gone || fail "the help panel stayed after a key"
# "?" shows it too.
xdotool key question
wait_for panel_shown || fail "? showed no help panel"
xdotool key a
wait_for panel_gone || fail "the help panel stayed after a key"
# The keys that closed the help did not reach the game: Escape still ends it.
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "pass"
