#!/usr/bin/env bash
# Builds the web page into build-web/site (index.html, tessaro.js,
# tessaro.wasm) with Debian's Emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --web
cmake --preset web >/dev/null
cmake --build --preset web
