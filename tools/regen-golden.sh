#!/bin/sh
# Regenerates the golden files of tests/data/golden from the scripts there.
#
#   tools/regen-golden.sh
#
# Builds the program and the solver, writes the won-game scripts with the
# solver, then runs every NAME.script headless in the golden directory, where
# its `shot` and `text` commands write NAME.png and NAME.txt; standard output
# goes to NAME.stdout and the exit status to NAME.status. A line
# "# args: ..." in a script gives extra options (the clock).
# tests/host/headless/golden_test.cpp runs the same scripts and compares every file.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
golden="$root/tests/data/golden"

cd "$root"
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] || cmake --preset default
cmake --build "$build" --target tessaro

cmake --build "$build" --target tessaro_solve
solver="$build/tools/solver/tessaro_solve"

"$solver" --clock 08:15:30.25 --mode normal \
  --summary-text win_normal.txt --summary-shot win_normal.png --out "$golden/win_normal.script"
"$solver" --clock 08:15:30.25 --mode hard \
  --summary-text win_hard.txt --summary-shot win_hard.png --out "$golden/win_hard.script"

cd "$golden"
for script in *.script; do
  name=${script%.script}
  rm -f "$name.png" "$name.txt" "$name.stdout" "$name.status"
  args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
  status=0
  # shellcheck disable=SC2086
  "$build/tessaro" --headless $args --script "$script" >"$name.stdout" || status=$?
  echo "$status" >"$name.status"
  echo "$name: exit $status"
done
