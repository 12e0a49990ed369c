#!/usr/bin/env bash
# Measures what a new player waits for: from a fresh clone to the first
# window of tools/play.sh, on a private Xvfb server.
#   tools/first-window.sh [REVISION]   (default: the checked-out commit)
set -euo pipefail
cd "$(dirname "$0")/.."
revision=${1:-HEAD}
source tests/window/xvfb.sh
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "first-window: needs Xvfb and xdotool (tools/setup.sh --test)" >&2; exit 1; }

work=$(mktemp -d /tmp/tessaro-first-window.XXXXXX)
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb "$work" 1280x1024x24 started || { echo "Xvfb did not start" >&2; exit 1; }

begin=$(date +%s.%N)
git clone -q --no-checkout "$PWD" "$work/clone"
git -C "$work/clone" checkout -q "$(git rev-parse "$revision")"
# play.sh ends by running the game in place of itself, so this pid becomes
# the game's once the build is done.
(cd "$work/clone" && exec tools/play.sh) >"$work/play.log" 2>&1 &
play=$!
started+=("$play")
until xdotool search --onlyvisible --name '^Tessaro' >/dev/null 2>&1; do
  kill -0 "$play" 2>/dev/null || { cat "$work/play.log" >&2; echo "play.sh ended without a window" >&2; exit 1; }
  sleep 0.05
done
end=$(date +%s.%N)
awk -v b="$begin" -v e="$end" -v r="$(git rev-parse --short "$revision")" -v n="$(nproc)" \
  'BEGIN { printf "first window after %.1f s (%s, %d cores)\n", e - b, r, n }'
