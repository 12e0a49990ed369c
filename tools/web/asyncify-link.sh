#!/bin/sh
# Runs the link command it is given, and fails when Binaryen names a function
# of the Asyncify list that the program linked does not have: the list
# (tools/web/asyncify-list.mjs) was then made from a program that differs from
# this one, and a function that waits might lack Asyncify's code.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$@" 2>"$log" || status=$?
cat "$log" >&2
if grep -q "Asyncify onlylist contained a non-existing function name" "$log"; then
  echo "asyncify-link: the Asyncify list does not fit the program linked" >&2
  exit 1
fi
exit "$status"
