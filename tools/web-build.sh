#!/usr/bin/env bash
# Builds the web page into build-web/site (index.html, tessaro.js,
# tessaro.wasm, the service worker, the manifest and its icons) with
# Debian's Emscripten. The icons come from a shot of the native headless
# host, which is built first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --web
cmake --preset default >/dev/null
cmake --build --preset default --target tessaro >/dev/null
cmake --preset web -DTESSARO_HEADLESS="$PWD/build/tessaro" >/dev/null
cmake --build --preset web
