#!/usr/bin/env bash
# Measures how much of one core the window version costs while it waits, on
# five screens one after the other: the intro, the main menu, a selection
# menu, a pause in a visualisation and the end phase of the synchronous
# transmission. Keys reach the window through xdotool (XTEST). Run by hand:
#   bench/idle_cpu.sh [path/to/netzlabor] [seconds]
# Without DISPLAY (or with XVFB=1) it starts its own Xvfb and stops it again.
# With ImageMagick's import and compare at hand, each line also says whether
# the picture stood still while it was measured (it should, on all five);
# SHOTS=DIR keeps the pictures there, to check that the keys led where they
# should. PANEL=1 shows the diagram panel (F8) from the start.
set -u
source "$(dirname "$0")/../scripts/common.sh"

BIN=${1:-build/netzlabor}
SECS=${2:-10}
HZ=$(getconf CLK_TCK)
XPID=""
PID=""
ZIEL=1.0  # per cent of one core
UEBER=0

aufraeumen() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill -TERM "$PID" 2>/dev/null; fi
  if [ -n "$XPID" ]; then kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; fi
  [ -n "${XFILE:-}" ] && rm -f "$XFILE"
}
trap aufraeumen EXIT

if [ ! -x "$BIN" ]; then
  echo "idle_cpu: no program at $BIN" >&2
  exit 2
fi
command -v xdotool >/dev/null || { echo "idle_cpu: needs xdotool (apt-get install xdotool)" >&2; exit 2; }

nl_xvfb idle_cpu 1920x1080x24 || exit 2

"$BIN" --scale 1 >/dev/null 2>&1 &
PID=$!
sleep 2
kill -0 "$PID" 2>/dev/null || { echo "idle_cpu: the program ended at once" >&2; exit 1; }
W=$(xdotool search --sync --pid "$PID" --name netzlabor 2>/dev/null | head -n1)
[ -n "$W" ] || { echo "idle_cpu: no window found" >&2; exit 1; }
xdotool windowfocus --sync "$W" 2>/dev/null || true

ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }

# Keys one after the other, with a moment between them for the program to
# take each one in.
tasten() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.3
  done
}

BILDER=${SHOTS:-$(mktemp -d)}
[ -n "${SHOTS:-}" ] || trap 'aufraeumen; rm -rf "$BILDER"' EXIT
mkdir -p "$BILDER"
bild() {
  command -v import >/dev/null && import -window "$W" "$BILDER/$1.png" 2>/dev/null
}
# "still", "moving" or nothing when it cannot tell.
still() {
  local n
  command -v compare >/dev/null && [ -s "$BILDER/$1.png" ] && [ -s "$BILDER/$1-danach.png" ] || return 0
  n=$(compare -metric AE "$BILDER/$1.png" "$BILDER/$1-danach.png" null: 2>&1)
  if [ "$n" = 0 ]; then echo "  (picture still)"; else echo "  (picture moving: $n pixels changed)"; fi
}

messen() {
  local t0 t1 zeile
  bild "$1"
  t0=$(ticks)
  sleep "$SECS"
  t1=$(ticks)
  bild "$1-danach"
  zeile=$(awk -v d=$((t1 - t0)) -v s="$SECS" -v hz="$HZ" -v was="$1" \
    'BEGIN { printf "%-18s %5.2f %% of one core over %d s", was, 100 * d / (s * hz), s }')
  echo "$zeile$(still "$1")"
  if awk -v d=$((t1 - t0)) -v s="$SECS" -v hz="$HZ" -v z="$ZIEL" \
    'BEGIN { exit !(100 * d / (s * hz) > z) }'; then
    UEBER=1
  fi
}

[ "${PANEL:-0}" = 1 ] && tasten F8
messen intro
tasten Return
messen main-menu
# Synchronisation, second item: the selection menu of the asynchronous
# transmission.
tasten Return Down Return
messen selection-menu
# Its first offer, two seconds of animation, then F3.
tasten Return
sleep 2
tasten F3
messen pause
# Out of the pause, out of the visualisation and its menu.
tasten F3 Escape
sleep 1
tasten Escape
sleep 1
# Synchronous transmission at the top speed: start byte, one moment of
# data, stop byte; then the run-out reaches the end phase.
tasten Return Return
sleep 1
tasten plus plus plus plus plus F2
sleep 3
tasten F4
sleep 5
messen sync-end-phase
tasten Escape
sleep 1

# SDL turns SIGTERM into a window close: the program must end with 0.
kill -TERM "$PID"
wait "$PID"
RC=$?
PID=""
echo "exit code after close: $RC"
[ "$UEBER" = 0 ] || echo "idle_cpu: above $ZIEL % of one core on at least one screen"
[ "$RC" = 0 ]
