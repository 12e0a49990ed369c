# A recording that cannot be written to its end (here a limit on file size
# that the game's moves go past) says why when the game ends; the closing
# notice still goes to standard output, the file keeps what it held before
# and no temporary file is left.
source "$(dirname "$0")/lib.sh"
need import
start_xvfb

record="$WORK/game.script"
echo "an older recording" >"$record"
# 4 KiB: room for the closing notice on standard output, not for the moves.
limited="$WORK/limited"
printf '#!/usr/bin/env bash\nulimit -f 4\nexec "%s" "$@"\n' "$TESSARO" >"$limited"
chmod +x "$limited"
TESSARO=$limited
start_game window --square-pixels --scale 2 --record "$record"
press_key window 1
# Moves to 1600 different pixels, four times over: the window keeps one
# place a poll, and a loaded machine (or a sanitizer's build) polls less
# often, so a burst may come down to a few hundred moves (a quarter of one
# burst is already more than the limit). A pause after every hundred moves
# lets a window that is behind take up a place of each hundred at least.
moves=()
for ((k = 0; k < 1600; k++)); do
  moves+=(mousemove --window "$WIN" $((20 + 2 * (k % 140))) $((20 + 2 * (k * 7 % 80))))
  ((k % 100 == 99)) && moves+=(sleep 0.05)
done
for ((round = 0; round < 4; round++)); do
  xdotool "${moves[@]}"
  sleep 0.2
done
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 2)) || fail "exit status $STATUS, expected 2"
grep -q "Tessaro! 2026" "$WORK/window.out" || fail "no closing notice on standard output"
grep -q "cannot write '$record': File too large; the game was not recorded" "$WORK/window.err" ||
  fail "no message naming the recording and the reason"
[[ $(cat "$record") == "an older recording" ]] || fail "the older recording was not kept"
leftovers=$(find "$WORK" -maxdepth 1 -name '.tessaro-*')
[[ -z $leftovers ]] || fail "temporary files left: $leftovers"
echo "pass"
