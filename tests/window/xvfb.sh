# Shared by the window tests and tools/window-bench.sh: a private X server
# and a patient wait. Sourced, not run.

# Waits up to 10 s (or WAIT_SECONDS) for a command to succeed.
wait_for() {
  local deadline=$((SECONDS + ${WAIT_SECONDS:-10}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.01
  done
}

# start_private_xvfb DIR SCREEN PIDS: starts Xvfb on a display it picks
# itself, kept alive between clients (-noreset) as a desktop's server is; its
# log goes to DIR/xvfb.log and its pid onto the array named PIDS. Exports
# DISPLAY and what the window needs under it: SDL's software renderer (there
# is no GPU) and the program's latency trace. Fails when the server does not
# start within 10 s.
start_private_xvfb() {
  local dir=$1 screen=$2
  local -n pids=$3
  local fifo="$dir/displayfd" number
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp 3>"$fifo" 2>"$dir/xvfb.log" &
  pids+=($!)
  read -r -t 10 number <"$fifo" || return 1
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  export TESSARO_SOFTWARE_RENDERER=1 TESSARO_TRACE_LATENCY=1
}
