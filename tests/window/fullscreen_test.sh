# Full screen and back on an X server with no window manager: the picture
# fills the screen centred, as large as it goes, and the window comes back
# to its place and size with the picture as it was.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

printf 'key 1\nsettle\nshot %s\n' "$WORK/headless.png" >"$WORK/board.script"
"$TESSARO" --headless --clock 12:00:00.00 --script "$WORK/board.script" >/dev/null 2>&1 || true

geometry() { xdotool getwindowgeometry "$WIN" | awk '/Geometry/ { print $2 }'; }
sized() { [[ $(geometry) == "$1" ]]; }
# The screen, cropped to the picture and reduced to one pixel a screen pixel,
# is the headless shot.
full_shows_headless() {
  import -window root "$WORK/full.png"
  # Square pixels on 1280 x 1024: scale 4, 1280 x 800 from line 112.
  convert "$WORK/full.png" -crop 1280x800+0+112 +repage -filter point -resize 25% "$WORK/full-picture.png"
  [[ $(compare -metric AE "$WORK/full-picture.png" "$WORK/headless.png" null: 2>&1) == 0 ]]
}

start_game window --plain --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
wait_still window
before=$(geometry)
[[ $before == 640x400 ]] || fail "window $before, expected 640x400"

xdotool key F11
wait_for sized 1280x1024 || fail "full screen is $(geometry), expected 1280x1024"
wait_for full_shows_headless || same_pixels "$WORK/full-picture.png" "$WORK/headless.png"

xdotool key alt+Return
wait_for sized "$before" || fail "back from full screen: $(geometry), expected $before"
wait_picture "$WORK/headless.png" "$WORK/back.png"

# Started full screen, it goes back to the size it would have opened at.
press_key window Escape
to_notice window
xdotool key b
wait_game
start_game second --plain --square-pixels --scale 2 --fullscreen --clock 12:00:00.00
wait_for sized 1280x1024 || fail "--fullscreen gave $(geometry)"
xdotool key F11
wait_for sized 640x400 || fail "back from --fullscreen: $(geometry), expected 640x400"
kill "$GAME"
echo "pass"
