#!/usr/bin/env bash
# Closes the real window at random moments and checks that every run ends
# with exit code 0: during start-up, in the intro, in a selection menu and
# while a visualisation runs, across all main-menu items (--start). How long
# the end takes after the close is reported (bench/ is for speed); only a run
# that has not ended after HANG_MS counts as hung.
# The window is destroyed with xdotool, as a tool or a lost connection to the
# window manager would; SIGTERM (a session that ends) is tried as well.
#   scripts/close_test.sh [COUNT] [path/to/netzlabor]
# Without DISPLAY (or with XVFB=1) it starts its own Xvfb and stops it again.
set -u
source "$(dirname "$0")/common.sh"

COUNT=${1:-200}
BIN=${2:-build/test/netzlabor}
HANG_MS=30000
XPID=""
PID=""

cleanup() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null; fi
  if [ -n "$XPID" ]; then kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; fi
  [ -n "${XFILE:-}" ] && rm -f "$XFILE"
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
}
trap cleanup EXIT

[ -x "$BIN" ] || { echo "close_test: no program at $BIN" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "close_test: needs xdotool" >&2; exit 2; }

nl_xvfb close_test 1920x1080x24 || exit 2
export SDL_VIDEODRIVER=x11
BIN=$(realpath "$BIN")
WORK=$(mktemp -d)  # F12 pictures and sample files stay out of the checkout
cd "$WORK" || exit 2
# The main-menu items from the program's own table.
mapfile -t ITEMS < <("$BIN" --list | cut -f1)
[ ${#ITEMS[@]} -gt 0 ] || { echo "close_test: $BIN --list gave no items" >&2; exit 2; }

now_ms() { date +%s%3N; }

FAILS=0
MAX=0
SUM=0
for run in $(seq "$COUNT"); do
  pick=$((RANDOM % (${#ITEMS[@]} + 1)))
  item=0                     # 0: the main menu, else that item
  [ "$pick" -gt 0 ] && item=${ITEMS[$((pick - 1))]}
  keys=$((RANDOM % 3))       # 0: intro, 1: the item's menu, 2: its run
  pause_ms=$((RANDOM % 1500))
  how=window
  [ $((RANDOM % 10)) = 0 ] && how=term
  args=(--scale 1)
  [ "$item" -gt 0 ] && args+=(--start "$item")
  "$BIN" "${args[@]}" >"$WORK/out.txt" 2>&1 &
  PID=$!
  # 1 in 8 runs: close as soon as the window exists, during start-up
  early=$((RANDOM % 8 == 0))
  # the visible window: the renderer may replace the first, unmapped one, and
  # keys or a close sent to that would reach nothing
  W=$(timeout $((HANG_MS / 1000)) xdotool search --sync --onlyvisible --pid "$PID" --name netzlabor \
    2>/dev/null | head -n1)
  if [ -z "$W" ]; then
    echo "run $run: no window (item $item)" >&2
    FAILS=$((FAILS + 1))
    kill -KILL "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    PID=""
    continue
  fi
  if [ "$early" = 0 ]; then
    # the keys wait in the window's queue until the program reads them
    for _ in $(seq "$keys"); do
      xdotool key --window "$W" Return 2>/dev/null
    done
    if [ "$keys" = 2 ] && [ "$item" -ge 5 ]; then
      # the run has begun when the title counts its steps (or never, for an
      # item without a selection menu, whose second key went to the run)
      for _ in $(seq 100); do
        case $(xdotool getwindowname "$W" 2>/dev/null) in *" "[0-9]*) break ;; esac
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.05
      done
    fi
    # the random moment of the close
    sleep "$(awk -v m="$pause_ms" 'BEGIN { printf "%.3f", m / 1000 }')"
  fi
  t0=$(now_ms)
  if [ "$how" = term ]; then kill -TERM "$PID"; else xdotool windowclose "$W" 2>/dev/null; fi
  rc=""
  while :; do
    if ! kill -0 "$PID" 2>/dev/null; then
      wait "$PID"
      rc=$?
      break
    fi
    [ $(($(now_ms) - t0)) -gt "$HANG_MS" ] && break
    sleep 0.005
  done
  ms=$(($(now_ms) - t0))
  if [ -z "$rc" ]; then
    kill -KILL "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    rc=killed
  fi
  PID=""
  SUM=$((SUM + ms))
  [ "$ms" -gt "$MAX" ] && MAX=$ms
  if [ "$rc" != 0 ]; then
    FAILS=$((FAILS + 1))
    echo "run $run: item $item, $keys keys, ${pause_ms} ms, early $early, $how: exit $rc after $ms ms" >&2
    sed 's/^/  | /' "$WORK/out.txt" >&2
  fi
done

echo "close_test: $COUNT runs, $FAILS failed; end after the close: mean $((SUM / COUNT)) ms, max $MAX ms"
[ "$FAILS" = 0 ]
