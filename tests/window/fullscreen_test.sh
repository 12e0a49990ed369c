# Full screen and back on an X server with no window manager: the picture
# fills the screen centred, as large as it goes, and the window comes back
# to its place and size with the picture as it was.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

printf 'key 1\nsettle\nshot %s\n' "$WORK/headless.png" >"$WORK/board.script"
"$TESSARO" --headless --clock 12:00:00.00 --script "$WORK/board.script" >/dev/null 2>&1 || true

geometry() { xdotool getwindowgeometry "$WIN" | awk '/Geometry/ { print $2 }'; }

start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
sleep 0.3
before=$(geometry)
[[ $before == 640x400 ]] || fail "window $before, expected 640x400"

xdotool key F11
sleep 0.5
[[ $(geometry) == 1280x1024 ]] || fail "full screen is $(geometry), expected 1280x1024"
import -window root "$WORK/full.png"
# Square pixels on 1280 x 1024: scale 4, 1280 x 800 from line 112.
convert "$WORK/full.png" -crop 1280x800+0+112 +repage -filter point -resize 25% "$WORK/full-picture.png"
same_pixels "$WORK/full-picture.png" "$WORK/headless.png"

xdotool key alt+Return
sleep 0.5
[[ $(geometry) == "$before" ]] || fail "back from full screen: $(geometry), expected $before"
capture_half "$WORK/back.png"
same_pixels "$WORK/back.png" "$WORK/headless.png"

# Started full screen, it goes back to the size it would have opened at.
press_key window Escape
press_key window a
xdotool key b
wait_game
start_game second --plain --square-pixels --scale 2 --fullscreen --clock 12:00:00.00
sleep 0.3
[[ $(geometry) == 1280x1024 ]] || fail "--fullscreen gave $(geometry)"
xdotool key F11
sleep 0.5
[[ $(geometry) == 640x400 ]] || fail "back from --fullscreen: $(geometry), expected 640x400"
kill "$GAME"
echo "pass"
