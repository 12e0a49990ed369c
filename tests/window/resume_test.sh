# Resume: the game in play is kept after every counted click, so a window
# killed with kill -9 in the middle of a game offers it at the next start
# (the strip says so); C continues it, played again to the picture the
# headless run of its clicks shows, and it plays on from there. Any other
# key starts anew. A game won, or quit and left, is kept no longer; a kept
# game that is damaged or of another version is refused with a note, never
# played; with --no-resume nothing is kept or offered.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

clock=10:20:30.40
A="85 65" B="160 185" C="40 110"
kept=$XDG_STATE_HOME/tessaro/unfinished-game

# headless_after NAME MODE COIN...: the picture of the game with these clicks.
headless_after() {
  local name=$1 mode=$2
  shift 2
  local lines=("key $mode" settle) coin
  for coin in "$@"; do lines+=("click $coin" settle); done
  "$TESSARO" --headless --clock "$clock" --script <(printf '%s\n' "${lines[@]}" \
    "shot $WORK/$name.png" "key Escape" settle "key a") >/dev/null 2>&1 || fail "headless $name"
}
click_coin() {
  read -r x y <<<"$1"
  click_pixel window "$x" "$y"
}
# The game's picture, above the strip, is EXPECTED.
shows_board() {
  capture_half "$WORK/whole.png"
  convert "$WORK/whole.png" -crop 320x200+0+0 +repage "$WORK/shown.png"
  [[ $(compare -metric AE "$WORK/shown.png" "$1" null: 2>&1) == 0 ]]
}
wait_board() {
  wait_for shows_board "$1" || true
  cp "$WORK/shown.png" "$2"
  same_pixels "$2" "$1"
}
# The strip's first line as the trace last gave it.
strip_says() { grep "trace: strip shows" "$WORK/window.err" | tail -n 1 | grep -q -- "$1"; }
kill_game() {
  kill -9 "$GAME"
  wait "$GAME" 2>/dev/null || true
}

headless_after ab 0 "$A" "$B"
headless_after abc 0 "$A" "$B" "$C"

# Two clicks, the second well into the game, then killed: both are kept.
start_game window --square-pixels --scale 2 --clock "$clock" --no-results
press_key window 0
click_coin "$A"
sleep 3
click_coin "$B"
wait_for test -s "$kept" || fail "no game kept after two clicks"
grep -q "^clicks 2 " "$kept" || fail "the game kept has not two clicks: $(grep '^clicks' "$kept")"
kill_game

# The next start offers it, whatever board it starts with; C continues.
start_game window --square-pixels --scale 2 --no-results
wait_for strip_says "C continues $clock, 2 clicks" || fail "no offer in the strip"
before=$(trace_count window "trace: rebuilt")
xdotool key c
wait_trace window "trace: rebuilt" $((before + 1))
wait_still window
[[ $(xdotool getwindowname "$WIN") == "Tessaro $clock" ]] ||
  fail "the title is $(xdotool getwindowname "$WIN")"
wait_board "$WORK/ab.png" "$WORK/window-ab.png"
# It plays on at once, though the game's clock is ahead of this run's, and
# is kept on.
click_coin "$C"
busy=$(grep "click busy" "$WORK/window.err" | tail -n 1)
[[ $busy =~ busy\ for\ ([0-9]+)\. ]] && ((BASH_REMATCH[1] < 1500)) || fail "the click took long: $busy"
wait_board "$WORK/abc.png" "$WORK/window-abc.png"
wait_for grep -q "^clicks 3 " "$kept" || fail "the third click was not kept"
kill_game

# Any other key starts anew: the kept game stays until a click of the new
# one takes its place.
start_game window --square-pixels --scale 2 --clock 12:00:00.00 --no-results
wait_for strip_says "C continues $clock, 3 clicks" || fail "no offer after the third click"
press_key window 1
grep -q "^clicks 3 " "$kept" || fail "a key alone replaced the kept game"
click_coin "$A"
wait_for grep -q "^clicks 1 " "$kept" || fail "the new game's click was not kept"
# Quit: at its closing notice, where U may take the Escape back, the game
# is still kept; brought back with U, it is kept still, and quit again and
# left (the window closed), kept no longer.
press_key window Escape
to_notice window
[[ -e $kept ]] || fail "the game at its closing notice is no longer kept"
before=$(trace_count window "trace: rebuilt")
xdotool key u
wait_trace window "trace: rebuilt" $((before + 1))
wait_still window
[[ -e $kept ]] || fail "the game brought back is not kept"
press_key window Escape
to_notice window
xdotool key b
wait_game
[[ ! -e $kept ]] || fail "the game quit and left is still kept"

# A damaged game is refused with a note and removed; so is one of another
# version. Neither is played.
start_game window --square-pixels --scale 2 --clock "$clock" --no-results
press_key window 0
click_coin "$A"
wait_for test -s "$kept" || fail "no game kept"
kill_game
cp "$kept" "$WORK/good-game"
for damage in torn version; do
  case $damage in
    torn) head -c -20 "$WORK/good-game" >"$kept" ;;
    version) sed 's/^version .*/version 0.0.1/' "$WORK/good-game" >"$kept" ;;
  esac
  start_game window-$damage --square-pixels --scale 2 --clock "$clock" --no-results
  WAIT_SECONDS=10 wait_for grep -q "not continued" "$WORK/window-$damage.err" ||
    fail "$damage: no word of the refusal"
  [[ ! -e $kept ]] || fail "$damage: the refused game is still there"
  kill_game
done
grep -q "not continued: it is damaged" "$WORK/window-torn.err" || fail "the torn game not called damaged"
grep -q "not continued: it is kept by Tessaro 0.0.1" "$WORK/window-version.err" ||
  fail "no word of the version"
grep -q "strip shows Not continued: it is damaged" "$WORK/window-torn.err" || fail "no note in the strip"

# --no-resume: nothing offered, nothing kept.
cp "$WORK/good-game" "$kept"
start_game window --square-pixels --scale 2 --clock "$clock" --no-results --no-resume
press_key window 0
click_coin "$B"
sleep 0.3
cmp -s "$kept" "$WORK/good-game" || fail "--no-resume changed the kept game"
! grep -q "C continues" "$WORK/window.err" || fail "--no-resume offered the game"
kill_game
echo "pass"
