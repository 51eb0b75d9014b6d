#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them:
#   scripts/fuzz.sh samplefile|script [SECONDS] [extra libFuzzer options...]
# The seed corpus in fuzz/corpus/TARGET is copied into build/fuzz/corpus-TARGET,
# where new inputs collect; crashes land in build/fuzz/findings-TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
nl_install_missing "${NL_PACKAGES[@]}" clang libclang-rt-14-dev

ZIEL=${1:?usage: scripts/fuzz.sh samplefile|script [SECONDS]}
SEKUNDEN=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
[ -f "fuzz/fuzz_$ZIEL.cpp" ] || { echo "fuzz.sh: no target '$ZIEL'" >&2; exit 2; }

CXX=$(command -v clang++-14 || command -v clang++)
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
DIR=build/fuzz
nl_build "$DIR/libs" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $FLAGS" \
  -DNETZLABOR_SDL=OFF -DNETZLABOR_TESTS=OFF -DNETZLABOR_BENCH=OFF
cmake --build "$DIR/libs" -j "$(nl_jobs)" --target nl_program >/dev/null

BIN="$DIR/fuzz_$ZIEL"
if [ ! -x "$BIN" ] || [ "fuzz/fuzz_$ZIEL.cpp" -nt "$BIN" ] || [ "$DIR/libs/libnl_program.a" -nt "$BIN" ] ||
   [ "$DIR/libs/libnl_platform.a" -nt "$BIN" ]; then
  # shellcheck disable=SC2086
  "$CXX" -std=c++20 -Wall -Wextra -fsanitize=fuzzer $FLAGS -Isrc "fuzz/fuzz_$ZIEL.cpp" \
    "$DIR/libs/libnl_program.a" "$DIR/libs/libnl_platform.a" \
    $(pkg-config --libs libpng) -o "$BIN"
fi

KORPUS="$DIR/corpus-$ZIEL"
FUNDE="$DIR/findings-$ZIEL"
mkdir -p "$KORPUS" "$FUNDE"
cp -n "fuzz/corpus/$ZIEL/"* "$KORPUS/"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$BIN" -max_total_time="$SEKUNDEN" -print_final_stats=1 -artifact_prefix="$FUNDE/" \
  -max_len=4096 -timeout=10 "$@" "$KORPUS"
