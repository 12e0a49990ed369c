#!/usr/bin/env bash
# Builds the web page and the headless host, then plays the page in headless
# Chromium against the headless host's pictures (tests/web/page.test.mjs),
# and the player's page by touch, keys, a hidden tab and offline
# (tests/web/player.test.mjs).
# Exit status 77 (skipped) when Emscripten, Chromium, Node or python3 is
# missing; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in emcc chromium node npm python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "web-test: skipped: $tool is not installed"
    exit 77
  fi
done

if [[ ! -d node_modules/playwright-core ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

tools/web-build.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tessaro

node tests/web/page.test.mjs build-web/site build/tessaro
node tests/web/player.test.mjs build-web/site build/tessaro
