# The window's own size and look: a --scale too large for the screen is
# reduced with a note, the strip adds its lines under the picture and F5
# leaves the picture alone in the same window, and the window's icon is the
# game's own coin.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

geometry() { xdotool getwindowgeometry "$WIN" | awk '/Geometry/ { print $2 }'; }

printf 'key 1\nsettle\nshot %s\n' "$WORK/headless.png" >"$WORK/board.script"
"$TESSARO" --headless --clock 12:00:00.00 --script "$WORK/board.script" >/dev/null 2>&1 || true

# 1280 x 1024: the 4:3 picture and its strip (320 x 264 a scale step) fit at
# scale 3, not 6.
start_game big --scale 6 --clock 12:00:00.00
[[ $(geometry) == 960x792 ]] || fail "--scale 6 gave $(geometry), expected 960x792"
grep -q -- "--scale 6 is too large for the screen (1280 x 1024); using 3" "$WORK/big.err" ||
  fail "no note of the smaller scale: $(grep -v trace "$WORK/big.err")"
if command -v xprop >/dev/null; then
  # The icon is cut from the coins the game draws at start, a moment after
  # the window maps.
  has_icon() { xprop -id "$WIN" _NET_WM_ICON | grep -q "Icon (48 x 48)"; }
  wait_for has_icon || fail "no 48 x 48 icon on the window"
fi
kill "$GAME"

# With square pixels at scale 2: 640 x 400 of picture and 40 lines of strip.
start_game strip --square-pixels --scale 2 --clock 12:00:00.00
[[ $(geometry) == 640x440 ]] || fail "the window with its strip is $(geometry), expected 640x440"
press_key strip 1
# The pointer where the driver's reset puts it, as in the headless run.
xdotool mousemove --window "$WIN" 320 200
# The picture at the top of the window, or (with F5) in its middle, at one
# pixel a screen pixel, is the headless shot.
picture_at() {
  import -window "$WIN" "$WORK/$2.png"
  convert "$WORK/$2.png" -crop "640x400+0+$1" +repage -filter point -resize 50% "$WORK/$3.png"
  [[ $(compare -metric AE "$WORK/$3.png" "$WORK/headless.png" null: 2>&1) == 0 ]]
}
wait_for picture_at 0 with-strip top || same_pixels "$WORK/top.png" "$WORK/headless.png"
# The strip is not black: it says something.
lit=$(convert "$WORK/with-strip.png" -crop 640x40+0+400 +repage -format "%[fx:maxima.r>0]" info:)
[[ $lit == 1 ]] || fail "the strip is empty"

# F5: the picture alone, centred in the same window, black around it.
xdotool key F5
xdotool mousemove --window "$WIN" 320 220
wait_for picture_at 20 plain middle || same_pixels "$WORK/middle.png" "$WORK/headless.png"
lit=$(convert "$WORK/plain.png" -crop 640x20+0+420 +repage -format "%[fx:maxima.r>0]" info:)
[[ $lit == 0 ]] || fail "F5 left something under the picture"
kill "$GAME"
echo "pass"
