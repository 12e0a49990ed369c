#!/usr/bin/env bash
# Builds Tessaro and runs every test: the unit and scripted tests, the same
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the window
# under Xvfb and the web page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --test
tools/check-format.sh

jobs=$(nproc)
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

tools/web.sh test
tools/fuzz.sh
echo "All tests passed."
