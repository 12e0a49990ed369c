#!/usr/bin/env bash
# Builds Tessaro and plays it in a window. Options are passed on to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/tessaro "$@"
