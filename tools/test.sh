#!/usr/bin/env bash
# Builds Tessaro and runs every test: the unit and scripted tests, the same
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded
# parts under ThreadSanitizer, the window under Xvfb, the installed program
# and its Debian package, and the web page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --test
tools/check-format.sh

jobs=$(nproc)
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
# The program as a player builds it (tools/play.sh, -O3), where g++ warns of
# things it does not see at -O2.
cmake --preset play-check
cmake --build --preset play-check -j "$jobs"

# The Debian package: built, checked by lintian, installed and removed (root).
tools/package-test.sh

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# The parts that run threads (the par worker, the banded scaler, the solver)
# under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# Exit status 77: the page could not be tested here (web.sh says what is
# missing); the rest of the tests still run.
web_status=0
tools/web.sh test || web_status=$?
if ((web_status == 77)); then
  echo "Web tests skipped."
elif ((web_status != 0)); then
  exit "$web_status"
fi
tools/fuzz.sh
echo "All tests passed."
