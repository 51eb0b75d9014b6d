#!/usr/bin/env bash
# The memory of the window version while an animation runs at the top speed
# level: resident memory every ten seconds, with the steps made (from the
# title). Multiplexing seeds its generator at every step, so its input tape
# grows by about three bytes a step until it reaches its budget (32 MB), and
# the checkpoints stay under theirs (32 MB): the curve rises slowly and then
# stays flat. PANEL=1 shows the diagram panel (F8) first, whose figure keeps
# its memory too; AUSWAHL=hoch (for example) gives the selection as
# --auswahl does. Run by hand:
#   [PANEL=1] [AUSWAHL=...] bench/fenster_speicher.sh [path/to/netzlabor] [seconds] [item]
# Without DISPLAY (or with XVFB=1) it starts its own Xvfb and stops it again.
set -u
source "$(dirname "$0")/../scripts/common.sh"

BIN=${1:-build/netzlabor}
SECS=${2:-60}
ITEM=${3:-10}
XPID=""
PID=""

aufraeumen() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill -TERM "$PID" 2>/dev/null; fi
  if [ -n "$XPID" ]; then kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; fi
  [ -n "${XFILE:-}" ] && rm -f "$XFILE"
}
trap aufraeumen EXIT

if [ ! -x "$BIN" ]; then
  echo "fenster_speicher: no program at $BIN" >&2
  exit 2
fi
command -v xdotool >/dev/null || { echo "fenster_speicher: needs xdotool" >&2; exit 2; }

nl_xvfb fenster_speicher 1920x1080x24 || exit 2

AUSWAHL_ARG=()
# more options for the program (for example --diagramm /tmp/x.svg)
read -r -a MEHR <<<"${OPTIONEN:-}"
[ -n "${AUSWAHL:-}" ] && AUSWAHL_ARG=(--auswahl "$AUSWAHL")
"$BIN" --scale 1 --start "$ITEM" --tempo 11 "${AUSWAHL_ARG[@]}" "${MEHR[@]}" >/dev/null 2>"${FEHLER:-/dev/null}" &
PID=$!
sleep 2
kill -0 "$PID" 2>/dev/null || { echo "fenster_speicher: the program ended at once" >&2; exit 1; }
W=$(xdotool search --sync --pid "$PID" --name netzlabor 2>/dev/null | head -n1)
[ -n "$W" ] || { echo "fenster_speicher: no window found" >&2; exit 1; }
xdotool windowfocus --sync "$W" 2>/dev/null || true
# past the intro, then the selection menu's first offer
TASTEN="space Return"
[ "${PANEL:-0}" = 1 ] && TASTEN="F8 space Return"
for k in $TASTEN; do
  xdotool key --clearmodifiers "$k"
  sleep 1
done

rss() { awk '/^VmRSS/ {print $2}' "/proc/$PID/status"; }
schritt() { xdotool getwindowname "$W" 2>/dev/null | sed -n 's/.*Schritt \([0-9]*\).*/\1/p'; }

echo "seconds  steps  resident_MB"
for ((t = 0; t <= SECS; t += 10)); do
  kill -0 "$PID" 2>/dev/null || { echo "fenster_speicher: the program ended" >&2; exit 1; }
  printf '%7d  %s  %.1f\n' "$t" "$(schritt)" "$(awk -v k="$(rss)" 'BEGIN {print k / 1024}')"
  [ "$t" -lt "$SECS" ] && sleep 10
done
