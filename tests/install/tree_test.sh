# The installed program needs nothing of the source or build tree: the
# installed tree, moved to another place, plays a golden script from an
# empty folder and gives the golden files, and a trace of the run shows that
# it opened no file of either tree.
source "$(dirname "$0")/lib.sh"
install_build

for file in "$BINDIR/tessaro" share/applications/org.tessaro.Tessaro.desktop \
  share/metainfo/org.tessaro.Tessaro.metainfo.xml share/man/man6/tessaro.6.gz \
  share/doc/tessaro/README.md share/doc/tessaro/guide.md share/doc/tessaro/LICENSE \
  share/doc/tessaro/copyright share/doc/tessaro/changelog.gz; do
  [[ -s $PREFIX/$file ]] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/tessaro.png
  [[ -s $icon ]] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "the ${size}x${size} icon is $(file -b "$icon")"
done

# The icon is the game's brown coin: every pixel it shows is that brown or
# the black between its rings, or a blend of the two at a ring's edge; the
# tile's black around it is left transparent.
if command -v convert >/dev/null; then
  convert "$PREFIX/share/icons/hicolor/256x256/apps/tessaro.png" -depth 8 txt:- | awk -F'[^0-9]+' '
    NR == 1 { next }
    { x = $1; y = $2; r = $3; g = $4; b = $5; a = $6 }
    a > 0 && (b != 0 || r - 2 * g > 2 || 2 * g - r > 2) { bad++ }
    a > 0 { shown++ }
    (x == 0 || x == 255) && (y == 0 || y == 255) && a != 0 { corners++ }
    x == 128 && y == 128 { centre = a }
    END { exit !(bad == 0 && corners == 0 && shown > 30000 && centre == 255) }' ||
    fail "the 256x256 icon is not the game's brown coin on a clear ground"
fi

# Elsewhere than it was installed, and run from a folder holding only the
# script, with an environment that names neither tree.
moved=$WORK/moved
mv "$PREFIX" "$moved"
rm -rf "$WORK/stage"
mkdir "$WORK/run"
cp "$SOURCE/tests/data/golden/quit.script" "$WORK/run/"
run=(env -i PATH=/usr/bin:/bin HOME="$WORK/run" ASAN_OPTIONS=detect_leaks=0
     "$moved/$BINDIR/tessaro" --headless --clock 12:00:00.00 --script quit.script)
trace=()
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  trace=(strace -f -qq -e trace=%file -o "$WORK/files.trace")
else
  echo "note: strace cannot trace here; the run is not traced"
fi
status=0
(cd "$WORK/run" && "${trace[@]}" "${run[@]}" >"$WORK/run.out" 2>"$WORK/run.err") || status=$?
[[ $status == $(cat "$SOURCE/tests/data/golden/quit.status") ]] ||
  { cat "$WORK/run.err" >&2; fail "exit status $status"; }
[[ ! -s $WORK/run.err ]] || { cat "$WORK/run.err" >&2; fail "the run wrote to standard error"; }
cmp "$WORK/run.out" "$SOURCE/tests/data/golden/quit.stdout" || fail "standard output differs"
cmp "$WORK/run/quit.txt" "$SOURCE/tests/data/golden/quit.txt" || fail "the text dump differs"
if command -v compare >/dev/null; then
  differing=$(compare -metric AE "$WORK/run/quit.png" "$SOURCE/tests/data/golden/quit.png" null: 2>&1) ||
    true
  [[ $differing == 0 ]] || fail "the shot differs from the golden one in $differing pixels"
fi
if ((${#trace[@]})); then
  if grep -F -e "\"$SOURCE" -e "\"$BUILD" "$WORK/files.trace"; then
    fail "the installed program opened the files above"
  fi
fi
echo "pass"
