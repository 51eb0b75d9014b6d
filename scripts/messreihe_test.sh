#!/usr/bin/env bash
# F5 in a selection menu of the real window: the series runs with its
# progress in the title, its plot fills the screen (checked on an F12
# screenshot: the title in yellow, the runs in light cyan, the rules in light
# red), Esc returns to the menu; a second F5 stopped at once with Esc leaves
# no process behind; closing the window ends with exit code 0.
#   scripts/messreihe_test.sh [path/to/netzlabor]
# Without DISPLAY (or with XVFB=1) it starts its own Xvfb and stops it again.
set -u
source "$(dirname "$0")/common.sh"

BIN=${1:-build/test/netzlabor}
XPID=""
PID=""

cleanup() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null; fi
  if [ -n "$XPID" ]; then kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; fi
  [ -n "${XFILE:-}" ] && rm -f "$XFILE"
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "messreihe_test: $*" >&2
  exit 1
}

[ -x "$BIN" ] || { echo "messreihe_test: no program at $BIN" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "messreihe_test: needs xdotool" >&2; exit 2; }

nl_xvfb messreihe_test 1280x1024x24 || exit 2
export SDL_VIDEODRIVER=x11
BIN=$(realpath "$BIN")
WORK=$(mktemp -d)  # the F12 picture and the settings stay out of the checkout
cd "$WORK" || exit 2
export XDG_CONFIG_HOME="$WORK/config"

# Waits (up to 60 s, against hangs only) until the title matches the pattern.
wait_title() {
  for _ in $(seq 600); do
    t=$(xdotool getwindowname "$W" 2>/dev/null) || return 1
    if [[ "$t" =~ $1 ]]; then return 0; fi
    sleep 0.1
  done
  echo "messreihe_test: title stayed '$t', wanted $1" >&2
  return 1
}

"$BIN" --scale 1 --sprache de --start 7 >"$WORK/out.txt" 2>&1 &
PID=$!
# the visible window: the renderer may replace the first, unmapped one, and
# keys sent to that would reach nothing
W=$(timeout 60 xdotool search --sync --onlyvisible --pid "$PID" --name netzlabor 2>/dev/null | head -n1)
[ -n "$W" ] || fail "no window"
# With --start the window skips the intro: item 7's selection menu is there.
xdotool key --window "$W" F5
# Running: "(N/M)" in the title; the plot's screen has the title alone.
wait_title '^netzlabor – Messreihe: Übertragungsfehler ungleicher Uhren$' || fail "no plot"
xdotool key --window "$W" F12
for _ in $(seq 600); do ls "$WORK"/*.png >/dev/null 2>&1 && break; sleep 0.1; done
shot=$(ls "$WORK"/*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || fail "no screenshot of the plot"
# (the picture appears under its name only when it is whole)
python3 - "$shot" <<'EOF' || fail "the screenshot is not the plot"
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat, w, h = 8, b'', 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, colour = struct.unpack('>IIBB', body[:10])
        assert depth == 8 and colour == 2, 'RGB expected'
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
raw, rows, stride, prev = zlib.decompress(idat), [], w * 3, bytearray(w * 3)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b, c = prev[i], prev[i - 3] if i >= 3 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
def count(rgb, y0=0, y1=None):
    n = 0
    for line in rows[y0:y1]:
        for x in range(w):
            n += tuple(line[3 * x:3 * x + 3]) == rgb
    return n
yellow, cyan, red = (255, 255, 85), (85, 255, 255), (255, 85, 85)
print('yellow title', count(yellow, 0, 16), 'cyan runs', count(cyan), 'red rules', count(red))
assert count(yellow, 0, 16) > 100 and count(cyan) > 500 and count(red) > 200
EOF
xdotool key --window "$W" Escape
wait_title '^netzlabor( – Bildschirmfoto.*)?$' || fail "Esc did not leave the plot"
# Stopped at once: the series and its runs are gone, the menu is back.
xdotool key --window "$W" F5
wait_title 'Messreihe' || fail "no second series"
xdotool key --window "$W" Escape
wait_title '^netzlabor( – Bildschirmfoto.*)?$' || fail "Esc did not stop the series"
for _ in $(seq 600); do [ -z "$(pgrep -P "$PID")" ] && break; sleep 0.1; done
[ -z "$(pgrep -P "$PID")" ] || fail "the series' process is still there"
xdotool windowclose "$W" 2>/dev/null
for _ in $(seq 600); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
wait "$PID"
rc=$?
PID=""
[ "$rc" = 0 ] || fail "exit code $rc"
echo "messreihe_test: F5 ran the series, showed its plot and came back"
