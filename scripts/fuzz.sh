#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (under ASan and UBSan) and runs one:
#   scripts/fuzz.sh script|samplefile [SECONDS] [extra libFuzzer options...]
#   scripts/fuzz.sh build      builds both and runs each once over its seed
#                              corpus (what CI does, so that they keep compiling)
# The seed corpus in fuzz/corpus/TARGET is copied into build/fuzz/corpus-TARGET,
# where new inputs collect; crashes land in build/fuzz/findings-TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

ZIEL=${1:?usage: scripts/fuzz.sh script|samplefile [SECONDS] | build}
case "$ZIEL" in
  script | samplefile | build) ;;
  *) echo "fuzz.sh: no target '$ZIEL' (script, samplefile or build)" >&2; exit 2 ;;
esac
SEKUNDEN=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
[[ "$SEKUNDEN" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS is not a number: $SEKUNDEN" >&2; exit 2; }

nl_install_missing "${NL_PACKAGES[@]}" clang libclang-rt-14-dev
CXX=$(command -v clang++-14 || command -v clang++)
werror=OFF
[ "${CI:-}" = true ] && werror=ON
DIR=build/fuzz
nl_build "$DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DNETZLABOR_SANITIZE=ON -DNETZLABOR_FUZZ=ON \
  -DNETZLABOR_SDL=OFF -DNETZLABOR_TESTS=OFF -DNETZLABOR_BENCH=OFF -DNETZLABOR_WERROR=$werror

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ "$ZIEL" = build ]; then
  for z in script samplefile; do
    "$DIR/fuzz_$z" -runs=0 "fuzz/corpus/$z" >"$DIR/smoke-$z.log" 2>&1 ||
      { cat "$DIR/smoke-$z.log" >&2; echo "fuzz.sh: fuzz_$z failed on its seed corpus" >&2; exit 1; }
    echo "fuzz.sh: fuzz_$z built, its seed corpus passes"
  done
  exit 0
fi

KORPUS="$DIR/corpus-$ZIEL"
FUNDE="$DIR/findings-$ZIEL"
mkdir -p "$KORPUS" "$FUNDE"
cp -n "fuzz/corpus/$ZIEL/"* "$KORPUS/"
"$DIR/fuzz_$ZIEL" -max_total_time="$SEKUNDEN" -print_final_stats=1 -artifact_prefix="$FUNDE/" \
  -max_len=4096 -timeout=10 "$@" "$KORPUS"
