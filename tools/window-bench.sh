#!/usr/bin/env bash
# Measures the SDL2 window under a private Xvfb with SDL's software renderer,
# in two ways:
#  - from outside, beside the Flip puzzle of Debian's sgt-puzzles (a GTK 3
#    program used as a yardstick), one program at a time, alternating: exec
#    to the window mapped and to its first painted frame, click to the first
#    changed pixel, idle cost and peak memory, each for both with the ratio
#    (bench/window_probe.cpp watches the X server's damage events and
#    captures the window through XShm);
#  - from the program's own trace: start time, idle cost, click and key
#    latency, the flip's timing and peak memory.
# Prints one line per figure.
#
#   tools/window-bench.sh [PATH_TO_TESSARO]
#
# Without an argument it brings build/tessaro up to date first; the probe is
# always build/bench/window_probe. It exits 1 only when it could not measure
# (no Xvfb, xdotool or yardstick, no window, no trace). The trace is
# TESSARO_TRACE_LATENCY=1; strace, when present, counts the system calls made
# while idle. WINDOW_BENCH_START_RUNS (7), WINDOW_BENCH_IDLE_SECONDS (10) and
# WINDOW_BENCH_CLICKS (20) shorten a trial run; WINDOW_BENCH_YARDSTICK names
# another program than /usr/games/sgt-flip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# > 0)); then
  tessaro=$1
  cmake --build "$root/build" --target window_probe >/dev/null
else
  cmake --build "$root/build" --target tessaro window_probe >/dev/null
  tessaro=$root/build/tessaro
fi
[[ -x $tessaro ]] || { echo "window-bench: no program at $tessaro" >&2; exit 1; }
probe=$root/build/bench/window_probe
yardstick=${WINDOW_BENCH_YARDSTICK:-/usr/games/sgt-flip}

for tool in Xvfb xdotool "$probe" "$yardstick"; do
  command -v "$tool" >/dev/null || { echo "window-bench: cannot measure: $tool not found" >&2; exit 1; }
done

# The window tests' own helpers: WORK, STARTED and their clean-up, fail,
# the trace's lines (trace_count, wait_trace) and the private Xvfb.
source "$root/tests/window/lib.sh" "$tessaro"

start_runs=${WINDOW_BENCH_START_RUNS:-7}
idle_seconds=${WINDOW_BENCH_IDLE_SECONDS:-10}
side_clicks=${WINDOW_BENCH_CLICKS:-20}
# A clock tick of the emulated PC, in milliseconds.
tick_ms=$(awk 'BEGIN { printf "%.6f", 65536 / 1193182 * 1000 }')

cannot() { fail "window-bench: cannot measure: $*"; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
minimum() { sort -g | head -n 1; }
maximum() { sort -g | tail -n 1; }

# The window keeps its results and its unfinished game here, not in the
# home of whoever measures.
export XDG_DATA_HOME=$WORK/data
export XDG_STATE_HOME=$WORK/state
start_private_xvfb "$WORK" 1920x1080x24 STARTED || cannot "Xvfb did not start"
# A desktop session has a message bus. Without one, both programs would
# spend part of their start trying to launch one.
if command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --nofork --nopidfile --print-address=1 >"$WORK/bus" 2>"$WORK/bus.err" &
  STARTED+=($!)
  wait_for test -s "$WORK/bus" || cannot "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/bus")
  export DBUS_SESSION_BUS_ADDRESS
fi

# --- Side by side, measured from outside. Tessaro's window has no border or
# title under a server without a window manager, so a fraction of the window
# is a fraction of the picture: cell (c, r) is at ((25c + 12.5) / 320,
# (25r + 12.5) / 200). Normal play turns the pointer up, down, left, right in
# turn, so clicks on the top row, the bottom row, the first column and the
# last column in that order each flip one coin.
tessaro_clicks=()
cells=("3 0" "6 7" "0 5" "11 1" "8 0" "2 7" "0 2" "11 6")
for ((i = 0; i < side_clicks; ++i)); do
  read -r c r <<<"${cells[i % ${#cells[@]}]}"
  tessaro_clicks+=("click=$(awk -v c="$c" -v r="$r" 'BEGIN { printf "%.4f,%.4f", (25 * c + 12.5) / 320, (25 * r + 12.5) / 200 }')")
done
# Flip's squares fill the middle of its window below the menu bar at any
# size; every click there turns some of them.
flip_clicks=()
spots=("0.5,0.5" "0.3,0.4" "0.7,0.6" "0.3,0.6" "0.7,0.4")
for ((i = 0; i < side_clicks; ++i)); do flip_clicks+=("click=${spots[i % ${#spots[@]}]}"); done
# Flip's squares at the size that makes its window about as large as
# Tessaro's default one (960 x 1022 against 1280 x 960).
similar_tilesize=160

# probe NAME STEPS... -- PROGRAM ARGS...: one run of the probe, its figures in
# NAME.probe.
probe() {
  local name=$1
  shift
  "$probe" --quiet-ms 300 "$@" >"$WORK/$name.probe" 2>"$WORK/$name.err" ||
    cannot "the probe could not measure $name"
}
figure() { awk -v k="$2" '$1 == k { print $2 }' "$WORK/$1.probe"; }
changes() { awk '$1 == "changed_ms" && $2 ~ /^click=/ { print $3 }' "$WORK/$1.probe"; }

# starts SUFFIX: exec to map and to the first painted frame, start_runs
# times each, alternating which program goes first; the figures go to
# t.map.SUFFIX and the like.
starts() {
  local suffix=$1 run who
  local -a order
  : >"$WORK/t.map.$suffix"; : >"$WORK/f.map.$suffix"
  : >"$WORK/t.first.$suffix"; : >"$WORK/f.first.$suffix"; : >"$WORK/t.drawing.$suffix"
  # One run of each first, not counted: the first start after a change
  # loads files that later starts find in the page cache.
  probe warm-t -- "$tessaro" --clock 12:00:00.00
  probe warm-f -- "$yardstick"
  for ((run = 1; run <= start_runs; ++run)); do
    order=(t f)
    ((run % 2 == 0)) && order=(f t)
    for who in "${order[@]}"; do
      if [[ $who == t ]]; then
        probe "start-t$run" -- "$tessaro" --clock 12:00:00.00
      else
        probe "start-f$run" -- "$yardstick"
      fi
      figure "start-$who$run" map_ms >>"$WORK/$who.map.$suffix"
      figure "start-$who$run" first_frame_ms >>"$WORK/$who.first.$suffix"
      if [[ $who == t ]]; then
        figure "start-$who$run" first_drawing_ms >>"$WORK/t.drawing.$suffix"
      fi
    done
  done
}
if [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  (
    unset DBUS_SESSION_BUS_ADDRESS
    starts nobus
  )
fi
starts bus
probe play-t idle="$idle_seconds" key=1 idle="$idle_seconds" "${tessaro_clicks[@]}" -- \
  "$tessaro" --clock 12:00:00.00
probe play-f idle="$idle_seconds" "${flip_clicks[@]}" idle="$idle_seconds" -- "$yardstick"
probe small-t "key=1" "${tessaro_clicks[@]}" -- "$tessaro" --scale 1 --clock 12:00:00.00
FLIP_TILESIZE=$similar_tilesize probe large-f "${flip_clicks[@]}" -- "$yardstick"

changes play-t >"$WORK/t.click"; changes play-f >"$WORK/f.click"
changes small-t >"$WORK/ts.click"; changes large-f >"$WORK/fl.click"
idle_of() { awk -v n="$2" '$1 == "idle" { if (++k == n) printf "%.3f %% of a core, %d + %d switches, %d drawings", $3, $5, $7, $9 }' "$WORK/$1.probe"; }
row() {
  local what=$1 a=$2 b=$3 unit=$4
  awk -v w="$what" -v a="$a" -v b="$b" -v u="$unit" \
    'BEGIN { printf "%-62s %9.2f %s %9.2f %s   %5.2f\n", w, a, u, b, u, a / b }'
}
echo "side by side, measured from outside: Tessaro against $yardstick (medians)"
printf "%-62s %12s %12s   %5s\n" figure Tessaro Flip ratio
row "exec to window mapped ($start_runs starts each)" "$(median <"$WORK/t.map.bus")" \
  "$(median <"$WORK/f.map.bus")" ms
row "exec to first painted frame, not one colour ($start_runs each)" \
  "$(median <"$WORK/t.first.bus")" "$(median <"$WORK/f.first.bus")" ms
if [[ -s $WORK/t.map.nobus ]]; then
  row "  exec to window mapped, no session bus" "$(median <"$WORK/t.map.nobus")" \
    "$(median <"$WORK/f.map.nobus")" ms
  row "  exec to first painted frame, no session bus" "$(median <"$WORK/t.first.nobus")" \
    "$(median <"$WORK/f.first.nobus")" ms
fi
row "click to first changed pixel, default sizes ($(figure play-t window) / $(figure play-f window))" \
  "$(median <"$WORK/t.click")" "$(median <"$WORK/f.click")" ms
row "  the same, Flip at $(figure large-f window)" "$(median <"$WORK/t.click")" \
  "$(median <"$WORK/fl.click")" ms
row "  the same, Tessaro at $(figure small-t window)" "$(median <"$WORK/ts.click")" \
  "$(median <"$WORK/f.click")" ms
row "peak memory (VmHWM) after $side_clicks clicks" "$(awk '{ print $1 / 1024 }' <<<"$(figure play-t peak_kb)")" \
  "$(awk '{ print $1 / 1024 }' <<<"$(figure play-f peak_kb)")" MB
echo "idle at the start, ${idle_seconds} s: Tessaro (mode prompt) $(idle_of play-t 1); Flip $(idle_of play-f 1)"
echo "idle in play, ${idle_seconds} s: Tessaro $(idle_of play-t 2); Flip $(idle_of play-f 2)"
echo "Tessaro exec to its first drawing of any kind: median $(median <"$WORK/t.drawing.bus") ms" \
  "(the first painted frame: $(median <"$WORK/t.first.bus") ms)"
echo "click to first changed pixel, worst: Tessaro $(maximum <"$WORK/t.click") ms," \
  "Flip $(maximum <"$WORK/f.click") ms"


# Starts the game and sets GAME to its pid; the real time just before the
# exec goes to NAME.t0, the log to NAME.err.
launch() {
  local name=$1
  shift
  # shellcheck disable=SC2016
  bash -c 'printf "%s\n" "$EPOCHREALTIME" >"$0"; exec "$@"' "$WORK/$name.t0" "$TESSARO" "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err" &
  GAME=$!
  STARTED+=("$GAME")
  wait_for grep -qs "trace: first frame" "$WORK/$name.err" || cannot "$name showed no frame"
  WIN=$(timeout 10 xdotool search --sync --all --pid "$GAME" --name Tessaro | head -n 1) ||
    cannot "no window for $name"
  [[ -n $WIN ]] || cannot "no window for $name"
}

stop_game() {
  kill "$GAME" 2>/dev/null || true
  wait "$GAME" 2>/dev/null || true
}

# Seconds from the exec to the first frame's present.
start_ms() {
  local t0 first
  t0=$(<"$WORK/$1.t0")
  first=$(sed -n 's/^trace: first frame at \([0-9.]*\) .*/\1/p' "$WORK/$1.err")
  awk -v a="$t0" -v b="$first" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# CPU time in nanoseconds and voluntary and involuntary context switches,
# summed over the process's threads.
usage() {
  local task ns=0 voluntary=0 involuntary=0 value
  for task in /proc/"$1"/task/*; do
    read -r value _ <"$task/schedstat"
    ns=$((ns + value))
    voluntary=$((voluntary + $(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$task/status")))
    involuntary=$((involuntary + $(awk '/^nonvoluntary_ctxt_switches:/ { print $2 }' "$task/status")))
  done
  echo "$ns $voluntary $involuntary"
}

# Watches a still program for idle_seconds and prints its idle line.
measure_idle() {
  local label=$1 before after t0 t1
  sleep 1
  before=$(usage "$GAME")
  t0=$EPOCHREALTIME
  sleep "$idle_seconds"
  after=$(usage "$GAME")
  t1=$EPOCHREALTIME
  local calls="strace not found"
  if command -v strace >/dev/null; then
    # Every call after the one it was blocked in when strace attached is a
    # wake-up.
    strace -f -qq -p "$GAME" -o "$WORK/strace.log" 2>/dev/null &
    local tracer=$!
    sleep "$idle_seconds"
    kill -INT "$tracer" 2>/dev/null || true
    wait "$tracer" 2>/dev/null || true
    if [[ ! -s $WORK/strace.log ]]; then
      calls="strace could not attach"
    else
      # A thread that sleeps throughout shows one line, the call it sleeps
      # in, still unfinished when strace detaches; every finished call is a
      # wake-up.
      local n
      n=$(grep -v -e '<detached \.\.\.>' -e '^[0-9]* *+++' -e '^[0-9]* *---' \
        "$WORK/strace.log" | grep -c . || true)
      calls="$n system calls in a further ${idle_seconds} s under strace"
    fi
  fi
  awk -v label="$label" -v b="$before" -v a="$after" -v t0="$t0" -v t1="$t1" -v calls="$calls" '
    BEGIN {
      split(b, x, " "); split(a, y, " ")
      wall = t1 - t0
      printf "idle %-16s %.3f %% of one core over %.1f s, %d voluntary + %d involuntary context switches (%s)\n",
        label, (y[1] - x[1]) / 1e9 / wall * 100, wall, y[2] - x[2], y[3] - x[3], calls
    }'
}

# --- Start: exec to the first frame of the mode prompt, at the default size.
: >"$WORK/starts"
: >"$WORK/keys"
peak_start_kb=0
for ((run = 1; run <= start_runs; ++run)); do
  launch "start$run" --clock 12:00:00.00
  start_ms "start$run" >>"$WORK/starts"
  if ((run == 1)); then
    measure_idle "mode prompt"
  fi
  # The key that leaves the prompt for the board.
  xdotool windowfocus --sync "$WIN"
  xdotool key 1
  wait_trace "start$run" "key press ->" 1
  sed -n 's/^trace: key press -> first changed frame presented in \([0-9.]*\) ms.*/\1/p' \
    "$WORK/start$run.err" | head -n 1 >>"$WORK/keys"
  if ((run == 1)); then
    # Still play is measured with the par on the screen: the one wake-up
    # that brings it is over.
    wait_trace "start$run" "trace: par " 1
    sed -n 's/^trace: par \([0-9]*\) known \([0-9.]*\) ms after the deal/\2/p' \
      "$WORK/start$run.err" | head -n 1 >"$WORK/par"
    measure_idle "still play"
  fi
  # The peak over the mode prompt, the deal and (in the first run) the par
  # worked out on the solver's thread.
  kb=$(peak_kb "$GAME")
  ((kb > peak_start_kb)) && peak_start_kb=$kb
  stop_game
done
echo "start exec to first frame of the mode prompt: median $(median <"$WORK/starts") ms of $start_runs" \
  "(min $(minimum <"$WORK/starts"), max $(maximum <"$WORK/starts"))"
echo "latency key press to first changed frame presented: median $(median <"$WORK/keys") ms of" \
  "$start_runs (max $(maximum <"$WORK/keys"))"
echo "par of the dealt board shown $(cat "$WORK/par") ms after the deal, worked out on its own thread"

# --- Play: clicks at known cells of a --square-pixels --scale 2 window, where
# screen pixel (x, y) is window pixel (2x, 2y) and cell (c, r) spans
# x = 25c .. 25c + 24, y = 25r .. 25r + 24.
launch play --square-pixels --scale 2 --clock 12:00:00.00
xdotool windowfocus --sync "$WIN"
xdotool key 1
wait_trace play "key press ->" 1
sleep 0.3

clicks=0
# Clicks cell (C, R); with "rest" the pointer is moved there first and the
# button pressed 100 ms later, else both at once. Records the coins the flip
# turns, for the timing check.
click_cell() {
  local c=$1 r=$2 coins=$3 mode=$4
  local x=$((2 * (25 * c + 12))) y=$((2 * (25 * r + 12))) sent
  if [[ $mode == rest ]]; then
    xdotool mousemove --window "$WIN" "$x" "$y"
    sleep 0.1
    sent=$EPOCHREALTIME
    xdotool click 1
  else
    sent=$EPOCHREALTIME
    xdotool mousemove --window "$WIN" "$x" "$y" click 1
  fi
  clicks=$((clicks + 1))
  wait_trace play "click busy" "$clicks"
  echo "$mode $coins $sent" >>"$WORK/clicks"
  # The pointer takes its next shape once the button is seen up again.
  sleep 0.15
}
: >"$WORK/clicks"
# Normal play turns the pointer up, down, left, right in turn; a run goes from
# the clicked coin to the edge the pointer shows.
click_cell 5 7 8 move  # up from the bottom row: the whole column
click_cell 5 4 4 move  # down from row 4
click_cell 11 3 12 move # left from the last column: the whole row
click_cell 10 2 2 move # right from column 10
for ((i = 0; i < 2; ++i)); do
  click_cell 3 0 1 move # up from the top row
  click_cell 6 7 1 move # down from the bottom row
  click_cell 0 5 1 move # left from the first column
  click_cell 11 1 1 move # right from the last column
done
for ((i = 0; i < 3; ++i)); do
  click_cell 2 0 1 rest
  click_cell 8 7 1 rest
  click_cell 0 3 1 rest
  click_cell 11 6 1 rest
done

# The press lines and the busy lines of the trace, in click order.
grep '^trace: button press ->' "$WORK/play.err" |
  sed 's/.*presented in \([0-9.]*\) ms (queued \([0-9]*\) ms) at \([0-9.]*\).*/\1 \2 \3/' \
    >"$WORK/presses"
sed -n 's/^trace: click busy for \([0-9.]*\) ms, \([0-9]*\) ticks/\1 \2/p' "$WORK/play.err" \
  >"$WORK/busy"
(($(wc -l <"$WORK/presses") == clicks && $(wc -l <"$WORK/busy") == clicks)) ||
  cannot "the trace has not one press and one busy line for each of $clicks clicks"
paste -d ' ' "$WORK/clicks" "$WORK/presses" "$WORK/busy" >"$WORK/table"
# Columns: mode coins sent_s latency_ms queued_ms shown_s busy_ms ticks.
for mode in rest move; do
  awk -v m="$mode" '$1 == m { print $4 }' "$WORK/table" >"$WORK/lat"
  awk -v m="$mode" '$1 == m { print $5 }' "$WORK/table" >"$WORK/queued"
  awk -v m="$mode" '$1 == m { printf "%.2f\n", ($6 - $3) * 1000 }' "$WORK/table" >"$WORK/outside"
  awk -v m="$mode" '$1 == m { printf "%.2f\n", ($6 - $3) * 1000 - $4 }' "$WORK/table" >"$WORK/before"
  if [[ $mode == rest ]]; then
    what="click, pointer at rest"
  else
    what="click right after a move"
  fi
  echo "latency $what, handled to first changed frame presented: median" \
    "$(median <"$WORK/lat") ms, max $(maximum <"$WORK/lat") ms of $(wc -l <"$WORK/lat");" \
    "queued before handling: max $(maximum <"$WORK/queued") ms;" \
    "xdotool started to frame presented: median $(median <"$WORK/outside") ms," \
    "of which before handling $(median <"$WORK/before") ms"
done
awk -v tick="$tick_ms" '
  $2 >= 2 {
    expected = 2 * $2 * tick
    printf "flip %2d coins: busy %.1f ms, %d ticks; expected %d ticks = %.1f ms, off by %+.1f ms (%+.2f tick)\n",
      $2, $7, $8, 2 * $2, expected, $7 - expected, ($7 - expected) / tick
  }' "$WORK/table"

# --- Another board: F3 (the same board) and F2 (a new one) after the clicks
# above, from the key's event to the new board's first frame presented.
for ((i = 0; i < 6; ++i)); do
  before=$(trace_count play "new game ->")
  if ((i % 2 == 0)); then xdotool key F3; else xdotool key F2; fi
  wait_trace play "new game ->" $((before + 1))
  sleep 0.3
done
grep '^trace: new game ->' "$WORK/play.err" |
  sed 's/.*presented in \([0-9.]*\) ms (queued \([0-9]*\) ms).*/\1 \2/' |
  awk '{ printf "%.3f\n", $1 + $2 }' >"$WORK/boards"
echo "another board, F3 or F2 to its first frame presented: median $(median <"$WORK/boards") ms," \
  "max $(maximum <"$WORK/boards") ms of $(wc -l <"$WORK/boards")"

# --- Memory: the peak, read on the closing notice just before the exit.
before=$(trace_count play "key press ->")
xdotool key Escape
wait_trace play "key press ->" $((before + 1))
xdotool key a
sleep 0.5
peak_play_kb=$(peak_kb "$GAME")
xdotool key b
wait_for bash -c "! kill -0 $GAME 2>/dev/null" || cannot "the game did not end"
wait "$GAME" 2>/dev/null || true
awk -v s="$peak_start_kb" -v p="$peak_play_kb" 'BEGIN {
  printf "memory peak resident (VmHWM): %.1f MB over a game at scale 2, %.1f MB at the default size over the prompt, the deal and the par\n",
    p / 1024, s / 1024 }'
