#!/usr/bin/env bash
# Four instances share one data folder and one folder for shots, as in a lab
# share or in containers: each runs the program again and again, saving its
# own samples as Datei1 and shooting x.png there. As root every instance runs
# in a PID namespace of its own (unshare --pid --fork --mount-proc), where the
# instances see the same pids. Meanwhile the files are read all the time:
# Datei1 must always be one of the four complete versions and x.png a whole
# picture, and no save may fail.
#   scripts/shared_folder_test.sh [RUNS]     (default 40 runs per instance)
# NETZLABOR=path/to/binary uses that binary instead of building build/test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

RUNS=${1:-40}
if [ -n "${NETZLABOR:-}" ]; then
  BIN=$(realpath "$NETZLABOR")
else
  nl_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
  BIN=$(realpath build/test/netzlabor)
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A/D with 5 samples, "Beenden", then "Ja" and Datei1; a shot on the way.
printf 'wait 100\nkey Space\nwait 500\nkey Up\nkey Return\nwait 9000\nshot x.png\nkey Esc\nwait 500\nkey Return\nwait 500\n' \
  >"$WORK/save.txt"
DATA="$WORK/rechtdat" SHOTS="$WORK/fotos"
mkdir -p "$DATA" "$SHOTS"

run() {  # run SEED DATADIR OUTDIR LOG
  "$BIN" --headless --script "$WORK/save.txt" --start 14 --seed "$1" --data-dir "$2" \
    --out "$3" --log "$4" >/dev/null 2>&1
}

# The four complete versions, each saved alone.
for seed in 1 2 3 4; do
  mkdir -p "$WORK/ref$seed"
  run "$seed" "$WORK/ref$seed" "$WORK/ref$seed" "$WORK/ref$seed/log"
  [ -f "$WORK/ref$seed/Datei1" ] || { echo "shared_folder_test: seed $seed saved nothing" >&2; exit 1; }
done

isolate=()
if [ "$(id -u)" -eq 0 ] && unshare --pid --fork --mount-proc true 2>/dev/null; then
  isolate=(unshare --pid --fork --mount-proc)
fi

instance() {  # instance SEED: RUNS runs; one line per run with its log's verdict
  local seed=$1 n
  for ((n = 1; n <= RUNS; ++n)); do
    local log="$WORK/log-$seed-$n"
    run "$seed" "$DATA" "$SHOTS" "$log" || true
    if grep -q " write " "$log"; then echo ok; else echo failed; fi
    if grep -q "shot x.png failed" "$log"; then echo shotfailed; fi
  done >"$WORK/result-$seed"
}
export -f instance run
export WORK BIN DATA SHOTS RUNS

pids=()
for seed in 1 2 3 4; do
  "${isolate[@]}" bash -c "instance $seed" &
  pids+=($!)
done

# Read while they write.
reads=0 bad_sample=0 bad_shot=0
running() { local p; for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && return 0; done; return 1; }
while running; do
  if [ -e "$DATA/Datei1" ]; then
    reads=$((reads + 1))
    copy=$(mktemp -p "$WORK")
    cat "$DATA/Datei1" >"$copy" 2>/dev/null || true
    match=0
    for seed in 1 2 3 4; do cmp -s "$copy" "$WORK/ref$seed/Datei1" && match=1; done
    [ "$match" -eq 1 ] || bad_sample=$((bad_sample + 1))
    rm -f "$copy"
  fi
  if [ -e "$SHOTS/x.png" ]; then
    # a whole PNG ends with its IEND chunk
    [ "$(tail -c 12 "$SHOTS/x.png" 2>/dev/null | head -c 8 | od -An -tx1 | tr -d ' \n')" = 0000000049454e44 ] ||
      bad_shot=$((bad_shot + 1))
  fi
done
for p in "${pids[@]}"; do wait "$p" || true; done

saves=$((4 * RUNS))
failed=$(cat "$WORK"/result-* | grep -c '^failed$' || true)
shots_failed=$(cat "$WORK"/result-* | grep -c '^shotfailed$' || true)
left=$(find "$DATA" "$SHOTS" -mindepth 1 ! -name Datei1 ! -name x.png | wc -l)
echo "shared_folder_test: $saves saves by 4 instances${isolate:+ in PID namespaces of their own}:" \
  "$failed failed, $shots_failed shots failed; $reads reads: $bad_sample saw no complete" \
  "Datei1, $bad_shot no whole x.png; $left temporary files left"
[ "$failed" -eq 0 ] && [ "$shots_failed" -eq 0 ] && [ "$bad_sample" -eq 0 ] && [ "$bad_shot" -eq 0 ] &&
  [ "$left" -eq 0 ]
