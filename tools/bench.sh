#!/usr/bin/env bash
# Prints every performance figure: the game's benchmarks (Google Benchmark),
# the solver over 20 boards of each mode beside the exact model's figures
# after 30 s on 5 of them (tessaro_solver_bench), the window (tools/window-bench.sh) and the web page
# (tools/web.sh bench).
# docs/performance.md sets them beside their goals. Extra arguments go to the
# benchmark binary, e.g. --benchmark_filter=TurnCoin.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --test
cmake --preset default >/dev/null
cmake --build --preset default --target tessaro tessaro_bench tessaro_solver_bench >/dev/null

echo "== game benchmarks"
build/bench/tessaro_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
echo "== solver"
build/bench/tessaro_solver_bench
echo "== window"
tools/window-bench.sh build/tessaro
echo "== web page"
tools/web.sh bench
