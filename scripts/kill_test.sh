#!/usr/bin/env bash
# Kills saves at random moments: two instances save their own values into the
# same data directory at the same time, and one of them or both are killed
# (SIGKILL) at a random moment around the save. After every round the sample
# file must be a regular file holding exactly one of the two complete
# versions; a stale temporary file of a killed run must be gone after the
# next complete save.
#   scripts/kill_test.sh [COUNT]     (default 500 rounds)
# NETZLABOR=path/to/binary uses that binary instead of building build/test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

COUNT=${1:-500}
if [ -n "${NETZLABOR:-}" ]; then
  BIN=$(realpath "$NETZLABOR")
else
  nl_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
  BIN=$(realpath build/test/netzlabor)
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A/D with 5 samples, "Beenden", then "Ja" and Datei1.
printf 'wait 100\nkey Space\nwait 500\nkey Up\nkey Return\nwait 9000\nkey Esc\nwait 500\nkey Return\nwait 500\n' \
  >"$WORK/save.txt"

run() {  # run SEED DATADIR: one saving instance in the background; its pid in $!
  "$BIN" --headless --script "$WORK/save.txt" --start 14 --seed "$1" --data-dir "$2" \
    --out "$WORK/out" >/dev/null 2>&1 &
}
mkdir -p "$WORK/out"

# The two complete versions, each saved alone.
for seed in 1 2; do
  run "$seed" "$WORK/ref$seed"
  wait $!
  [ -f "$WORK/ref$seed/Datei1" ] || { echo "kill_test: the save with seed $seed wrote nothing" >&2; exit 1; }
done
cmp -s "$WORK/ref1/Datei1" "$WORK/ref2/Datei1" && { echo "kill_test: both versions are equal" >&2; exit 1; }

# How long one run takes, so that the kills fall around the save at its end.
start=$(date +%s%N)
run 1 "$WORK/timing"
wait $!
RUN_US=$(( ($(date +%s%N) - start) / 1000 ))

DATA="$WORK/rechtdat"
saved=0 stale=0 failures=0
check() {  # check ROUND
  local f="$DATA/Datei1"
  if [ -L "$f" ]; then
    echo "kill_test: round $1: Datei1 is a link" >&2
    return 1
  fi
  if [ ! -e "$f" ]; then
    if [ "$saved" -eq 1 ]; then
      echo "kill_test: round $1: Datei1 is gone after an earlier save" >&2
      return 1
    fi
    return 0
  fi
  if [ ! -f "$f" ]; then
    echo "kill_test: round $1: Datei1 is not a regular file" >&2
    return 1
  fi
  if ! cmp -s "$f" "$WORK/ref1/Datei1" && ! cmp -s "$f" "$WORK/ref2/Datei1"; then
    echo "kill_test: round $1: Datei1 is none of the two versions ($(stat -c %s "$f") bytes)" >&2
    return 1
  fi
  saved=1
}

for ((round = 1; round <= COUNT; ++round)); do
  run 1 "$DATA"
  a=$!
  run 2 "$DATA"
  b=$!
  # A moment between half the run and a little past its end.
  delay_us=$(( RUN_US / 2 + (RANDOM * 32768 + RANDOM) % (RUN_US * 7 / 10 + 1) ))
  sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
  case $((RANDOM % 3)) in
    0) kill -KILL "$a" 2>/dev/null || true ;;
    1) kill -KILL "$b" 2>/dev/null || true ;;
    *) kill -KILL "$a" "$b" 2>/dev/null || true ;;
  esac
  wait "$a" 2>/dev/null || true
  wait "$b" 2>/dev/null || true
  if compgen -G "$DATA/Datei1.tmp-*" >/dev/null; then stale=$((stale + 1)); fi
  check "$round" || failures=$((failures + 1))
done

# One complete save removes what the killed runs left behind.
run 1 "$DATA"
wait $!
check final || failures=$((failures + 1))
left=$(find "$DATA" -mindepth 1 ! -name Datei1 | wc -l)
if [ "$left" -ne 0 ]; then
  echo "kill_test: $left stale temporary files survived a complete save:" >&2
  ls -la "$DATA" >&2
  failures=$((failures + 1))
fi

echo "kill_test: $COUNT rounds, a run takes $((RUN_US / 1000)) ms, $stale rounds killed a save" \
  "in the middle (a temporary file stayed), $failures failures"
[ "$failures" -eq 0 ]
