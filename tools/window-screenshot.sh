#!/usr/bin/env bash
# Rewrites docs/window-play.png, docs/window-help.png and
# docs/window-notice.png: the window at scale 2 under a private Xvfb, one
# click into a game with the status line under it, the help panel, and the
# closing notice.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target tessaro >/dev/null
set -- "$root/build/tessaro"
source "$root/tests/window/lib.sh"
need import
start_xvfb

start_game window --scale 2 --clock 09:30:00.00
press_key window 1
xdotool mousemove --window "$WIN" 230 200 click 1
sleep 1.2
xdotool mousemove --window "$WIN" 420 300
sleep 0.3
import -window "$WIN" "$root/docs/window-play.png"
xdotool key F1
sleep 0.3
import -window "$WIN" "$root/docs/window-help.png"
xdotool key a
sleep 0.2
press_key window Escape
xdotool key a
sleep 0.5
import -window "$WIN" "$root/docs/window-notice.png"
xdotool key b
wait_game
echo "wrote docs/window-play.png, docs/window-help.png and docs/window-notice.png"
