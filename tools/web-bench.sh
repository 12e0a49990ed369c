#!/usr/bin/env bash
# Builds the web page and measures it in headless Chromium: download size,
# load time and idle CPU (bench/web/page_bench.mjs). Prints figures.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -d node_modules/playwright-core ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
tools/web-build.sh
node bench/web/page_bench.mjs build-web/site
