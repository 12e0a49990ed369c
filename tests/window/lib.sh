# Shared by the window tests and tools/window-bench.sh: a private Xvfb
# server, the game started in a window on it, and clean-up of exactly the
# processes a test started.
#
# A test is `bash tests/window/NAME_test.sh PATH_TO_TESSARO`; it exits 0 when
# it passes, 1 when it fails and 77 (skipped) when a tool it needs is missing.
set -euo pipefail

TESSARO=${1:?usage: $0 PATH_TO_TESSARO}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
STARTED=()
# The window keeps its results and its unfinished game here, never in the
# home of whoever runs the tests.
export XDG_DATA_HOME=$WORK/data
export XDG_STATE_HOME=$WORK/state

cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$WORK"/*.err; do
    [[ -s $log ]] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not found"; exit 77; }
  done
}

source "$HERE/xvfb.sh"

# A private X server for this test; exports DISPLAY.
start_xvfb() {
  need Xvfb xdotool
  start_private_xvfb "$WORK" 1280x1024x24 STARTED || fail "Xvfb did not start"
}

# Starts the game in a window: sets GAME (its pid) and WIN (its window), and
# logs to $WORK/NAME.out and $WORK/NAME.err. Its standard input is
# $GAME_INPUT when set, else /dev/null.
start_game() {
  local name=$1
  shift
  "$TESSARO" "$@" <"${GAME_INPUT:-/dev/null}" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  GAME=$!
  STARTED+=("$GAME")
  # A search walks every window on the display: one that a game just ended
  # is closing can vanish under it (BadWindow), so a failed search is tried
  # again.
  WIN=
  local deadline=$((SECONDS + 10))
  while [[ -z $WIN ]] && ((SECONDS < deadline)); do
    WIN=$(xdotool search --all --pid "$GAME" --name Tessaro 2>/dev/null | head -n 1) || true
    [[ -n $WIN ]] || sleep 0.05
  done
  [[ -n $WIN ]] || fail "no window for $name"
  # The first frame is the mode prompt: the program polls for the first
  # time once it is drawn.
  wait_for grep -q "trace: first frame" "$WORK/$name.err" || fail "$name never showed a frame"
  xdotool windowfocus --sync "$WIN"
}

# Lines of the trace in the game's log that match a pattern.
trace_count() { grep -c -- "$2" "$WORK/$1.err" || true; }

trace_at_least() { (($(trace_count "$1" "$2") >= $3)); }

# Waits until the trace has at least N lines matching the pattern.
wait_trace() {
  wait_for trace_at_least "$1" "$2" "$3" || fail "$1: waited for $3 lines of '$2'"
}

# The last line of the game's trace that tells an input answered (or the
# first frame), and whether a still frame (the machine idle on the frame
# shown, nothing held back) has been shown after line N.
last_answer() {
  grep -n -E "trace: (first frame|key press|button press|click busy|new game|hint |pointer stepped|strip shows|replay ended)" \
    "$WORK/$1.err" | tail -n 1 | cut -d: -f1
}
still_after() { tail -n +"$(($2 + 1))" "$WORK/$1.err" | grep -q "trace: still frame"; }

# Waits until the window shows the game idle after the last answer the trace
# names: whatever the input set off has been drawn and shown.
wait_still() {
  local name=$1 after
  after=$(last_answer "$name")
  wait_for still_after "$name" "${after:-0}" || fail "$name: nothing still after line ${after:-0}"
}

# Types KEY (a by default) at a summary and waits until the window waits on
# the closing notice.
to_notice() {
  local name=$1 key=${2:-a} before
  before=$(trace_count "$name" "closing notice")
  xdotool key "$key"
  wait_trace "$name" "closing notice" $((before + 1))
}

# Waits until the window shows the picture EXPECTED (at one pixel a screen
# pixel, from scale 2), within FUZZ; fails naming the pixels that differ.
shows_picture() {
  capture_half "$WORK/shown.png"
  [[ $(compare -metric AE -fuzz "${2:-0}" "$WORK/shown.png" "$1" null: 2>&1) == 0 ]]
}
wait_picture() {
  local expected=$1 shot=$2
  wait_for shows_picture "$expected" "${3:-0}" || true
  cp "$WORK/shown.png" "$shot"
  same_pixels "$shot" "$expected" "${3:-0}"
}

# Waits until the trace has shown N hints. A hint waits for the par's game,
# and the solver works only when a processor is free: a test run beside
# others may leave it none for a while.
wait_hint() {
  WAIT_SECONDS=120 wait_trace "$1" "trace: hint " "$2"
}

# Types a key into the focused window and waits for the frame it changes.
press_key() {
  local name=$1 key=$2
  local before
  before=$(trace_count "$name" "key press ->")
  xdotool key "$key"
  wait_trace "$name" "key press ->" $((before + 1))
}

# Clicks screen pixel (X, Y) of a --square-pixels --scale 2 window and waits
# until the program polls idly again: the flip has been played out.
click_pixel() {
  local name=$1 x=$2 y=$3
  local before
  before=$(trace_count "$name" "click busy")
  xdotool mousemove --window "$WIN" $((2 * x)) $((2 * y))
  xdotool click 1
  wait_trace "$name" "click busy" $((before + 1))
  # The pointer takes its next shape once the button is seen up again.
  wait_still "$name"
}

# Waits for the game to end and sets STATUS to its exit status.
wait_game() {
  # Patient: a sanitizer's build checks the whole heap for leaks on its way
  # out, beside other tests on a busy machine.
  local deadline=$((SECONDS + 60))
  while kill -0 "$GAME" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the game did not end"
    sleep 0.02
  done
  STATUS=0
  wait "$GAME" || STATUS=$?
}

# Captures the window at one pixel a screen pixel (from scale 2).
capture_half() {
  import -window "$WIN" "$WORK/shot-full.png"
  convert "$WORK/shot-full.png" -filter point -resize 50% "$1"
}

# same_pixels A B [FUZZ]: the two pictures are the same, every pixel within
# FUZZ (0 unless given) of the other.
same_pixels() {
  local differing
  differing=$(compare -metric AE -fuzz "${3:-0}" "$1" "$2" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "$1 and $2 differ in $differing pixels"
}

# headless_board CLOCK KEY OUT: the board that the headless run of CLOCK
# shows, written to OUT, once its prompt is answered with KEY (1 normal, 0
# hard).
headless_board() {
  local clock=$1 key=$2 out=$3
  printf 'key %s\nsettle\nshot %s\n' "$key" "$out" >"$WORK/board.script"
  "$TESSARO" --headless --clock "$clock" --script "$WORK/board.script" >/dev/null 2>&1 || true
  [[ -s $out ]] || fail "no headless shot of $clock"
}

# new_game WHAT KEY MODE: presses KEY for another game (of a --plain
# --square-pixels --scale 2 window) and checks its first frame: the trace
# names the board's clock (set in CLOCK) and the time from the key, under a
# second (a frozen window took seconds; the time itself, well under 100 ms,
# is a figure of tools/window-bench.sh, on a quiet machine); the title names
# the clock; the window then shows what the headless
# run of that clock shows in mode MODE (1 or 0). WHAT says what came before,
# for the messages.
new_game() {
  local what=$1 key=$2 mode=$3
  local before line
  before=$(trace_count window "new game ->")
  xdotool key "$key"
  wait_trace window "new game ->" $((before + 1))
  line=$(grep "new game ->" "$WORK/window.err" | tail -n 1)
  [[ $line =~ board\ of\ clock\ ([0-9:.]+)\ presented\ in\ ([0-9]+)\.[0-9]+\ ms\ \(queued\ ([0-9]+)\ ms\) ]] ||
    fail "after $what: no board: $line"
  CLOCK=${BASH_REMATCH[1]}
  # From the key's event: the time it waited in the queue and the time after.
  local took=$((BASH_REMATCH[2] + BASH_REMATCH[3]))
  ((took < 1000)) || fail "after $what: the board took $took ms: $line"
  [[ $(xdotool getwindowname "$WIN") == "Tessaro $CLOCK" ]] ||
    fail "after $what: the title is $(xdotool getwindowname "$WIN")"
  wait_still window
  capture_half "$WORK/window.png"
  headless_board "$CLOCK" "$mode" "$WORK/headless.png"
  same_pixels "$WORK/window.png" "$WORK/headless.png"
  echo "after $what: $line"
}
