# Closing the window ends the program at once with exit status 0, whatever
# it was waiting for.
source "$(dirname "$0")/lib.sh"
need python3
start_xvfb

for moment in "mode prompt" "play"; do
  start_game close --square-pixels --scale 1 --clock 12:00:00.00
  if [[ $moment == play ]]; then press_key close 1; fi
  python3 "$HERE/close_window.py" "$WIN"
  wait_game
  ((STATUS == 0)) || fail "closed at the $moment: exit status $STATUS"
  [[ ! -s $WORK/close.out ]] || fail "closed at the $moment: standard output not empty"
done
echo "pass"
