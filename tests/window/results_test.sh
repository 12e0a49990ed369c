# The results file: one whole line a finished game under a header that names
# the version; a damaged file set aside with a note and a new one begun; a
# place that cannot be written, a link to nothing and a home that is not
# there only warn; a long history is read in little memory; --no-results and
# the headless mode leave it alone.
source "$(dirname "$0")/lib.sh"
need xdotool
start_xvfb

results="$WORK/data/tessaro/results.tsv"
header=$'# tessaro results 3\ndate\tclock\tmode\toutcome\tclicks\tflips\thints\tpar\tundos\tdaily'

# One game: the mode, a click, Escape, then the closing notice closed.
quit_game() {
  start_game window --square-pixels --scale 2 --clock 12:00:00.00 "$@"
  press_key window 1
  click_pixel window 85 65
  press_key window Escape
  to_notice window
  xdotool key b
  wait_game
  ((STATUS == 0)) || fail "exit status $STATUS, expected 0"
}

quit_game
[[ $(head -n 2 "$results") == "$header" ]] || fail "no header: $(cat "$results")"
line=$(sed -n 3p "$results")
[[ $line =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$'\t'12:00:00.00$'\t'normal$'\t'quit$'\t'1$'\t'[0-9]+$'\t'0$'\t'([0-9]+|-)$'\t'0$'\t'0$ ]] ||
  fail "result line: $line"
(($(wc -l <"$results") == 3)) || fail "expected 3 lines: $(cat "$results")"
[[ $(tail -c 1 "$results" | od -An -c | tr -d ' ') == '\n' ]] || fail "the last line is not whole"

# A damaged file is set aside, byte for byte, and a new one begun.
printf 'not\ta results file\n' >"$results"
quit_game
grep -q "was damaged" "$WORK/window.err" || fail "no note of the damaged file"
aside=("$WORK"/data/tessaro/results.tsv.damaged-*)
[[ -f ${aside[0]} ]] || fail "the damaged file was not kept"
[[ $(cat "${aside[0]}") == $'not\ta results file' ]] || fail "the damaged file was changed"
(($(wc -l <"$results") == 3)) || fail "the new file: $(cat "$results")"

# --no-results and the headless mode write nothing.
before=$(cat "$results")
quit_game --no-results
printf 'key 1\nsettle\nclick 85 65\nsettle\nkey Escape\nsettle\nkey a\n' >"$WORK/quit.script"
"$TESSARO" --headless --script "$WORK/quit.script" >/dev/null
[[ $(cat "$results") == "$before" ]] || fail "a run with --no-results or --headless wrote a result"

# A hint is counted in the result.
start_game window --square-pixels --scale 2 --clock 12:00:00.00
press_key window 1
xdotool key h
wait_hint window 1
wait_still window
before=$(trace_count window "click busy")
xdotool key space
wait_trace window "click busy" $((before + 1))
wait_still window
press_key window Escape
to_notice window
xdotool key b
wait_game
line=$(tail -n 1 "$results")
[[ $line =~ $'	'quit$'	'1$'	'[0-9]+$'	'1$'	' ]] || fail "hinted game: $line"

# An Escape taken back costs no line: U at its closing notice, and the
# window closed by its close button as the game is played on. An Escape
# left at its closing notice keeps its quit, once, as the window closes.
lines=$(wc -l <"$results")
escape_to_notice() {
  start_game window --square-pixels --scale 2 --clock 12:00:00.00
  press_key window 1
  click_pixel window 85 65
  press_key window Escape
  to_notice window
  (($(wc -l <"$results") == lines)) || fail "kept at the closing notice: $(tail -n 1 "$results")"
}
escape_to_notice
before=$(trace_count window "trace: rebuilt")
xdotool key u
wait_trace window "trace: rebuilt" $((before + 1))
wait_still window
python3 "$HERE/close_window.py" "$WIN"
wait_game
((STATUS == 0)) || fail "closed after U: exit status $STATUS"
(($(wc -l <"$results") == lines)) || fail "the Escape taken back was kept: $(tail -n 1 "$results")"
escape_to_notice
python3 "$HERE/close_window.py" "$WIN"
wait_game
((STATUS == 0)) || fail "closed at the closing notice: exit status $STATUS"
(($(wc -l <"$results") == lines + 1)) || fail "closed at the closing notice: $(cat "$results")"
tail -n 1 "$results" | grep -qP '\tnormal\tquit\t1\t' || fail "closed at the closing notice: $(tail -n 1 "$results")"

# A long history (100 MB) is read in little memory: the game starts, plays
# and keeps its result at the end, and its resident peak stays within a few
# megabytes of a game with a short history. (A limit on address space would
# measure the display driver's and the solver's threads, one stack and heap
# reservation each a processor, not the memory the history takes.)
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$GAME/status"; }
quit_game_peak() {
  start_game window --square-pixels --scale 2 --clock 12:00:00.00
  press_key window 1
  click_pixel window 85 65
  press_key window Escape
  to_notice window
  PEAK=$(peak_kb)
  xdotool key b
  wait_game
  ((STATUS == 0)) || fail "exit status $STATUS, expected 0"
}
quit_game_peak
short_peak=$PEAK
kept=$(tail -n 1 "$results")
{
  printf '%s\n' "$header"
  yes "$kept" | head -n 2300000 || true
} >"$WORK/long.tsv"
mv "$WORK/long.tsv" "$results"
quit_game_peak
(($(wc -l <"$results") == 2300003)) || fail "the long history: $(wc -l <"$results") lines"
grep -q "bad_alloc\|memory" "$WORK/window.err" && fail "out of memory: $(grep -v trace "$WORK/window.err")"
# (The address sanitizer holds freed memory back for a while to catch its
# use, up to 256 MB: under it the peak measures that, not the reader.)
if ! grep -qa __asan_init "$TESSARO"; then
  ((PEAK - short_peak < 40000)) ||
    fail "reading a 100 MB history took $(((PEAK - short_peak) / 1024)) MB more at its peak"
fi

# A link to nothing: the file it names is not made.
rm "$results"
ln -s "$WORK/elsewhere.tsv" "$results"
quit_game
[[ ! -e $WORK/elsewhere.tsv ]] || fail "the link to nothing was followed"
grep -q "link to a file that is not there" "$WORK/window.err" || fail "no warning of the link"

# A home that is not there is not made.
(
  unset XDG_DATA_HOME
  export HOME=$WORK/nowhere/home
  quit_game
  [[ ! -e $WORK/nowhere ]] || fail "the home folder was made"
  grep -q "plays on without keeping results" "$WORK/window.err" || fail "no warning of the home"
)

# A place that cannot be written: a file stands where the folder should be.
export XDG_DATA_HOME=$WORK/blocked
mkdir -p "$XDG_DATA_HOME"
echo "in the way" >"$XDG_DATA_HOME/tessaro"
quit_game
(($(grep -c "plays on without keeping results" "$WORK/window.err") == 1)) ||
  fail "expected one warning: $(grep -v trace "$WORK/window.err")"
grep -q "Tessaro! 2026" "$WORK/window.out" || fail "the game did not end as usual"
echo "pass"
