#!/usr/bin/env bash
# Builds the web page and writes docs/web-play.png and docs/web-phone.png,
# pictures of it in play on a desktop and on a phone.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -d node_modules/playwright-core ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
tools/web-build.sh
node tests/web/screenshot.mjs build-web/site docs/web-play.png docs/web-phone.png
