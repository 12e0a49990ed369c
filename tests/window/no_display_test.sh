# With no display the program ends as on a PC without the graphics mode: its
# message on standard output, a hint on standard error, exit status 1. A
# recording that cannot be created stops everything first.
source "$(dirname "$0")/lib.sh"

expect_run() {
  local what=$1 status=$2 stdout=$3 stderr_pattern=$4
  shift 4
  local got=0
  "$@" >"$WORK/run.out" 2>"$WORK/run.err" || got=$?
  ((got == status)) || fail "$what: exit status $got, expected $status"
  [[ $(cat "$WORK/run.out") == "$stdout" ]] || fail "$what: standard output '$(cat "$WORK/run.out")'"
  grep -q -- "$stderr_pattern" "$WORK/run.err" || fail "$what: standard error '$(cat "$WORK/run.err")'"
  (($(wc -l <"$WORK/run.err") == 1)) || fail "$what: more than one line on standard error"
}

message="This program requires EGA and a mouse."
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)

expect_run "no display variable" 1 "$message" "no display found.*--headless" \
  "${no_display[@]}" "$TESSARO"
expect_run "a display that is not there" 1 "$message" "no display found.*--headless" \
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 "$TESSARO"
expect_run "a recording that cannot be created" 2 "" "cannot write '$WORK/none/rec.script'" \
  "${no_display[@]}" "$TESSARO" --record "$WORK/none/rec.script"

# Recorded with no display, the run still replays to the same end.
expect_run "recording with no display" 1 "$message" "no display found" \
  "${no_display[@]}" "$TESSARO" --clock 08:30:00.00 --record "$WORK/rec.script"
head -n 1 "$WORK/rec.script" | grep -q -- "--clock 08:30:00.00 --no-graphics" ||
  fail "recording header: $(head -n 1 "$WORK/rec.script")"
echo "pass"
