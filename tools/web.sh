#!/usr/bin/env bash
# The web page, built with Debian's Emscripten into build-web/site (index.html,
# tessaro.js and .wasm, the solver's worker, the service worker, the manifest
# and its icons, cut from a shot of the native headless host, built first;
# one version, its scripts named by their content's hash, tools/web/stamp-site.mjs):
#
#   tools/web.sh build          builds the page
#   tools/web.sh serve [PORT]   builds it and serves it on http://127.0.0.1:PORT/ (8000)
#   tools/web.sh test           builds the page and the headless host, then plays the page in
#                               headless Chromium against the headless host's pictures
#                               (tests/web/*.test.mjs), checks one version across an update,
#                               the site's size and axe-core; exit status 77 (skipped) when
#                               Emscripten, Chromium, Node or python3 is missing
#   tools/web.sh bench [REF]    prints the page's size, load time, idle cost, hints, input
#                               latency and a tap's time to the first changed canvas pixel;
#                               REF: another build's site, loaded in turn with this one
#   tools/web.sh screenshot     rewrites docs/web-play.png and docs/web-phone.png
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

build() {
  tools/setup.sh --web
  cmake --preset default >/dev/null
  cmake --build --preset default --target tessaro >/dev/null
  cmake --preset web -DTESSARO_HEADLESS="$PWD/build/tessaro" >/dev/null
  cmake --build --preset web
}

# Playwright and axe-core, for the commands that drive Chromium: installed
# again whenever package-lock.json is newer than what npm last installed.
node_packages() {
  if [[ ! node_modules/.package-lock.json -nt package-lock.json ]]; then
    npm ci --no-audit --no-fund --loglevel=error
  fi
}

(($# > 0)) || usage
command=$1
shift
case $command in
  build)
    (($# == 0)) || usage
    build
    ;;
  serve)
    (($# <= 1)) || usage
    port=${1:-8000}
    build
    echo "Play at http://127.0.0.1:${port}/"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
    ;;
  test)
    (($# == 0)) || usage
    for tool in emcc chromium node npm python3; do
      if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web test: skipped: $tool is not installed"
        exit 77
      fi
    done
    node_packages
    build
    cmake --preset default >/dev/null
    cmake --build --preset default --target tessaro
    node tests/web/page.test.mjs build-web/site build/tessaro
    node tests/web/player.test.mjs build-web/site build/tessaro
    node tests/web/statistics.test.mjs build-web/site
    node tests/web/site.test.mjs build-web/site build-web/raw build/tessaro
    node tests/web/access.test.mjs build-web/site
    node tests/web/phone.test.mjs build-web/site build/tessaro
    ;;
  bench)
    (($# <= 1)) || usage
    node_packages
    build
    node bench/web/page_bench.mjs build-web/site 10 ${1:+"$1"}
    ;;
  screenshot)
    (($# == 0)) || usage
    node_packages
    build
    node tests/web/screenshot.mjs build-web/site docs/web-play.png docs/web-phone.png
    ;;
  *)
    usage
    ;;
esac
