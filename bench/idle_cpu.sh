#!/usr/bin/env bash
# Measures how much of one core the window version costs while it waits: on
# the intro screen and, when xdotool is there, in the main menu. Run by hand:
#   bench/idle_cpu.sh [path/to/netzlabor] [seconds]
# Without DISPLAY (or with XVFB=1) it starts its own Xvfb and stops it again.
set -u

BIN=${1:-build/netzlabor}
SECS=${2:-10}
HZ=$(getconf CLK_TCK)
XPID=""
PID=""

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

if [ -z "${DISPLAY:-}" ] || [ "${XVFB:-0}" = 1 ]; then
  command -v Xvfb >/dev/null || { echo "idle_cpu: no DISPLAY and no Xvfb" >&2; exit 2; }
  XFILE=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 3>"$XFILE" >/dev/null 2>&1 &
  XPID=$!
  for _ in $(seq 50); do [ -s "$XFILE" ] && break; sleep 0.1; done
  [ -s "$XFILE" ] || { echo "idle_cpu: Xvfb did not start" >&2; exit 2; }
  export DISPLAY=":$(head -n1 "$XFILE")"
fi

"$BIN" --scale 1 >/dev/null 2>&1 &
PID=$!
sleep 2
kill -0 "$PID" 2>/dev/null || { echo "idle_cpu: the program ended at once" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }

messen() {
  local t0 t1
  t0=$(ticks)
  sleep "$SECS"
  t1=$(ticks)
  awk -v d=$((t1 - t0)) -v s="$SECS" -v hz="$HZ" -v was="$1" \
    'BEGIN { printf "%-10s %5.2f %% of one core over %d s\n", was, 100 * d / (s * hz), s }'
}

messen intro
if command -v xdotool >/dev/null; then
  W=$(xdotool search --pid "$PID" --name netzlabor 2>/dev/null | head -n1)
  if [ -n "$W" ]; then
    xdotool key --window "$W" Return
    sleep 1
    messen main-menu
  fi
fi

# SDL turns SIGTERM into a window close: the program must end with 0.
kill -TERM "$PID"
wait "$PID"
RC=$?
PID=""
echo "exit code after close: $RC"
[ "$RC" = 0 ]
