#!/usr/bin/env bash
# The long soak: the soak test (tests/host/headless/soak_test.cpp) on a million random
# inputs under AddressSanitizer and UndefinedBehaviorSanitizer. Its games are
# played in both modes, normal and hard, and the test fails unless both were
# reached, along with wins, counter wraps and full keyboard buffers. ctest
# runs the same test on a tenth of the inputs.
#
#   tools/soak.sh                                     1,000,000 inputs, seed 1
#   TESSARO_SOAK_INPUTS=5000000 TESSARO_SOAK_SEED=7 tools/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export TESSARO_SOAK_INPUTS=${TESSARO_SOAK_INPUTS:-1000000}
export TESSARO_SOAK_SEED=${TESSARO_SOAK_SEED:-1}

cmake --preset asan >/dev/null
cmake --build --preset asan --target tessaro_tests
start=$(date +%s)
build-asan/tests/tessaro_tests --gtest_filter='Soak.*' --gtest_brief=1
echo "soak passed in $(($(date +%s) - start)) s"
