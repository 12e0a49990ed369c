#!/usr/bin/env bash
# Builds the web page and measures it in headless Chromium: download size,
# load time, idle CPU and hints (bench/web/page_bench.mjs). Prints figures.
#   tools/web-bench.sh [REFERENCE_SITE_DIR]
# With a reference site (another build of the page, e.g. from `git archive`
# of an earlier commit), the first frames of the two are measured in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -d node_modules/playwright-core ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
tools/web-build.sh
node bench/web/page_bench.mjs build-web/site 10 ${1:+"$1"}
