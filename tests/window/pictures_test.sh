# F12 saves the game's picture as a PNG and Shift+F12 the game so far as a
# GIF, under Tessaro/ in the pictures folder, with the strip saying where:
# the PNG is the headless shot of the same game, and the GIF ends on it. A
# pictures folder that cannot be made gives a note, and the game plays on.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

# A coin on the third row, in the fourth column, in normal play.
script="$WORK/same.script"
printf 'key 1\nsettle\nmove 85 65\npress\nrelease\nsettle\nshot %s\n' "$WORK/headless.png" >"$script"
# The script ends with the game still in play (status 3).
"$TESSARO" --headless --clock 12:00:00.00 --script "$script" >/dev/null || true
[[ -s $WORK/headless.png ]] || fail "no headless shot"

saved() { grep -c "trace: picture saved" "$WORK/window.err" || true; }
saved_at_least() { (($(saved) >= $1)); }
wait_saved() { wait_for saved_at_least "$1" || fail "no picture saved ($1)"; }
saved_path() { grep "trace: picture saved" "$WORK/window.err" | sed -n "$1p" | sed 's/.* to //'; }

start_game window --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
click_pixel window 85 65

# No xdg-user-dirs setting: the command answers the home folder, which is
# no pictures folder, so ~/Pictures it is.
xdotool key F12
wait_saved 1
png=$(saved_path 1)
[[ $png == "$HOME"/Pictures/Tessaro/tessaro-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png ]] ||
  fail "the PNG is at '$png'"
same_pixels "$png" "$WORK/headless.png"
wait_for grep -q "strip shows PNG saved in ~/Pictures/Tessaro |" "$WORK/window.err" ||
  fail "the strip did not say where the PNG went"
ls -A "$HOME/Pictures/Tessaro" | grep -q '^\.' && fail "a temporary file is left: $(ls -A "$HOME/Pictures/Tessaro")"

xdotool key shift+F12
wait_saved 2
gif=$(saved_path 2)
[[ $gif == "$HOME"/Pictures/Tessaro/tessaro-*.gif ]] || fail "the GIF is at '$gif'"
frames=$(identify "$gif" | wc -l)
((frames > 2)) || fail "the GIF has $frames frames"
convert "$gif" -coalesce "$WORK/frame-%d.png"
same_pixels "$WORK/frame-$((frames - 1)).png" "$WORK/headless.png"
wait_for grep -q "strip shows GIF saved in ~/Pictures/Tessaro |" "$WORK/window.err" ||
  fail "the strip did not say where the GIF went"

# After an undo, the game so far is the game without the click taken back:
# a second click undone gives the first game's picture, the pointer where
# the second click was made.
undone="$WORK/undone.script"
printf 'key 1\nsettle\nmove 85 65\npress\nrelease\nsettle\nmove 150 65\nsettle\nshot %s\n' \
  "$WORK/undone.png" >"$undone"
"$TESSARO" --headless --clock 12:00:00.00 --script "$undone" >/dev/null || true
click_pixel window 150 65
before=$(trace_count window "trace: rebuilt")
xdotool key u
wait_trace window "trace: rebuilt" $((before + 1))
wait_still window
xdotool key shift+F12
wait_saved 3
gif=$(saved_path 3)
frames=$(identify "$gif" | wc -l)
rm -f "$WORK"/frame-*.png
convert "$gif" -coalesce "$WORK/frame-%d.png"
same_pixels "$WORK/frame-$((frames - 1)).png" "$WORK/undone.png"

# A pictures folder the settings name, and one that cannot be made.
printf 'XDG_PICTURES_DIR="%s/shots"\n' "$WORK" >"$XDG_CONFIG_HOME/user-dirs.dirs"
xdotool key F12
wait_saved 4
[[ $(saved_path 4) == "$WORK"/shots/Tessaro/tessaro-*.png ]] || fail "the PNG went to '$(saved_path 4)'"
: >"$WORK/blocked"
printf 'XDG_PICTURES_DIR="%s/blocked"\n' "$WORK" >"$XDG_CONFIG_HOME/user-dirs.dirs"
xdotool key F12
wait_for grep -q "strip shows The picture could not be saved |" "$WORK/window.err" ||
  fail "no note of the picture not saved"
grep -q "tessaro: the picture is not saved: cannot make '$WORK/blocked/Tessaro'" "$WORK/window.err" ||
  fail "no reason given for the picture not saved"
(($(saved) == 4)) || fail "a picture was saved into a file"

# The game plays on, and ends as it would have.
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"
echo "F12 and Shift+F12 save the picture and the game"
