#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz (the fuzz preset) and
# runs each for a few seconds on a copy of its seed corpus. Fails when a target crashes; the
# input that made it crash is left in build-fuzz/crashes/TARGET/.
#
#   tools/fuzz.sh              5 seconds a target
#   FUZZ_SECONDS=600 tools/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-5}
build=build-fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

run() {
  local target=$1 seeds=$2
  local corpus="$build/corpus/$target" crashes="$build/crashes/$target"
  rm -rf "$corpus" && mkdir -p "$corpus" "$crashes"
  cp "$seeds"/* "$corpus"/
  if [[ $target == script_fuzz ]]; then
    # The project's own scripts are seeds too.
    find tests/data -name '*.script' -exec cp {} "$corpus"/ \; 2>/dev/null || true
  fi
  echo "fuzzing $target for ${seconds}s"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" 2>"$build/$target.log" ||
    { tail -n 40 "$build/$target.log"; echo "$target crashed: see $crashes/" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$build/$target.log" || true
}

run script_fuzz fuzz/corpus/script
run input_stream_fuzz fuzz/corpus/input
run player_text_fuzz fuzz/corpus/text
run results_file_fuzz fuzz/corpus/results
echo "Fuzzing found nothing."
