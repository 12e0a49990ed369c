#!/usr/bin/env bash
# Builds Tessaro and plays it in a window. Options are passed on to the game.
# Only the program is built (in build-play/), not the tests or benchmarks, so
# the first window of a fresh clone comes soon.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset play >/dev/null
cmake --build --preset play
exec build-play/tessaro "$@"
