# The window shows the headless picture at every scale and in both aspect
# modes: after the board is drawn and two clicks have been played out (each
# change sent as the rectangles it touched), the plain window equals the
# headless shot at the window's size, pixel for pixel: with square pixels
# stretched with nearest sampling; in the 4:3 picture scaled sharply, every
# line enlarged a whole number of times and then reduced, each output line
# sampled between the two nearest (ImageMagick's bilinear distortion does
# exactly that).
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

script="$WORK/two-clicks.script"
cat >"$script" <<'SCRIPT'
key 1
settle
move 85 65
press
release
settle
move 160 112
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

# Clicks screen pixel (X, Y) of a window whose picture is W x H at (LEFT,
# TOP), and waits until the flip has been played out.
click_at() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 left=${6:-0} top=${7:-0}
  local before wx wy
  before=$(trace_count "$name" "click busy")
  # The window position whose driver position is exactly (2X, Y).
  wx=$(awk -v x="$x" -v w="$w" -v o="$left" 'BEGIN { v = x * w / 320; print o + ((v == int(v)) ? v : int(v) + 1) }')
  wy=$(awk -v y="$y" -v h="$h" -v o="$top" 'BEGIN { v = y * h / 200; print o + ((v == int(v)) ? v : int(v) + 1) }')
  xdotool mousemove --window "$WIN" "$wx" "$wy"
  xdotool click 1
  wait_trace "$name" "click busy" $((before + 1))
  # The pointer takes its next shape once the button is seen up again.
  wait_still "$name"
}

# The headless shot as the window scales it to W x H.
expected() {
  local w=$1 h=$2 out=$3
  if ((h % 200 == 0)); then
    convert "$WORK/headless.png" -sample "${w}x${h}!" "$out"
  else
    local enlarged=$(((h + 199) / 200 * 200))
    convert "$WORK/headless.png" -sample "${w}x${enlarged}!" -filter point \
      -interpolate Bilinear -distort Resize "${w}x${h}!" "$out"
  fi
}

# The blends of the sharp picture are rounded to 8 bits where ImageMagick
# keeps fractions: one level of difference is allowed there.
fuzz_for() { if (($1 % 200 == 0)); then echo 0; else echo 1%; fi; }

# Options, and the window's size they give (the picture fills it).
sizes=(
  "--scale 1:320x240"
  "--scale 2:640x480"
  "--scale 3:960x720"
  "--scale 4:1280x960"
  "--square-pixels --scale 1:320x200"
  "--square-pixels --scale 3:960x600"
  "--square-pixels --scale 4:1280x800"
)
# Starts the window with ENTRY's options, plays the two clicks and compares.
check_size() {
  local entry=$1 prefix=${2:-}
  # shellcheck disable=SC2206
  local options=(${entry%%:*})
  local size=${entry##*:}
  local w=${size%x*}
  local h=${size#*x}
  local name="${prefix}w${w}x$h"
  start_game "$name" --plain "${options[@]}" --clock 12:00:00.00
  geometry=$(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p')
  [[ $geometry == "$size" ]] || fail "$name: a window of $geometry, expected $size"
  press_key "$name" 1
  click_at "$name" 85 65 "$w" "$h"
  click_at "$name" 160 112 "$w" "$h"
  import -window "$WIN" "$WORK/$name.png"
  expected "$w" "$h" "$WORK/$name-expected.png"
  same_pixels "$WORK/$name.png" "$WORK/$name-expected.png" "$(fuzz_for "$h")"
  kill "$GAME"
  wait "$GAME" 2>/dev/null || true
}
for entry in "${sizes[@]}"; do check_size "$entry"; done
# With a renderer (Mesa's OpenGL rasteriser under Xvfb) the sharp picture
# goes into a texture, and only its changed parts are uploaded.
TESSARO_SOFTWARE_RENDERER=0
check_size "--scale 2:640x480" gl-
check_size "--scale 4:1280x960" gl-
TESSARO_SOFTWARE_RENDERER=1
# A window resized to no whole scale: the 640 x 480 picture in the middle of
# 1000 x 700, black around it, and the changes sent at its place.
start_game resized --plain --scale 3 --clock 12:00:00.00
xdotool windowsize --sync "$WIN" 1000 700
press_key resized 1
click_at resized 85 65 640 480 180 110
click_at resized 160 112 640 480 180 110
import -window "$WIN" "$WORK/resized.png"
expected 640 480 "$WORK/resized-picture.png"
convert -size 1000x700 xc:black "$WORK/resized-picture.png" -geometry +180+110 -composite \
  "$WORK/resized-expected.png"
same_pixels "$WORK/resized.png" "$WORK/resized-expected.png" "$(fuzz_for 480)"
echo "pass"
