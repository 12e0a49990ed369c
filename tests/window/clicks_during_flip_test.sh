# Clicks made while a flip plays are held and become the next clicks, each
# at its own coin, as the headless host plays them one after the other; the
# window's recording of them replays headless to the same picture.
source "$(dirname "$0")/lib.sh"
need import convert compare
start_xvfb

clock=10:20:30.40
coins=("85 65" "160 185" "40 110")
lines=(settle "key 1" settle)
for coin in "${coins[@]}"; do lines+=("click $coin" settle); done
"$TESSARO" --headless --clock "$clock" --script <(printf '%s\n' "${lines[@]}" \
  "shot $WORK/headless.png" "key Escape" settle "key a") >/dev/null || fail "the headless run"

record="$WORK/game.script"
start_game window --plain --square-pixels --scale 2 --clock "$clock" --record "$record"
press_key window 1
# Three clicks in a row, the last two while the first one's run turns.
for coin in "${coins[@]}"; do
  read -r x y <<<"$coin"
  xdotool mousemove --window "$WIN" $((2 * x)) $((2 * y)) click 1
done
# The three runs play out one after the other.
wait_picture "$WORK/headless.png" "$WORK/window.png"
press_key window Escape
to_notice window
xdotool key b
wait_game
((STATUS == 0)) || fail "exit status $STATUS, expected 0"

# The recording, shot where the quit came, shows the same three clicks.
escape=$(grep -n '^key Escape' "$record" | tail -n 1 | cut -d: -f1)
sed "${escape}i shot $WORK/replay.png" "$record" >"$WORK/replay.script"
"$TESSARO" --headless --clock "$clock" --script "$WORK/replay.script" >/dev/null 2>&1 ||
  fail "the replay"
same_pixels "$WORK/replay.png" "$WORK/headless.png"
echo "pass"
