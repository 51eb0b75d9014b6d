#!/usr/bin/env bash
# The long soak: every visualisation at the default and the top speed level
# under a storm of random keys and clicks, built with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer.
#   scripts/soak.sh [STEPS] [SEED]     (default 1000000 steps in all, seed 1)
# The short version of the same test runs in ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
nl_install_missing "${NL_PACKAGES[@]}"

STEPS=${1:-1000000}
SEED=${2:-1}
nl_build build/soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETZLABOR_SANITIZE=ON \
  -DNETZLABOR_BENCH=OFF -DNETZLABOR_SDL=OFF
START=$(date +%s)
NETZLABOR_SOAK_STEPS=$STEPS NETZLABOR_SOAK_SEED=$SEED \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/soak/tests/test_soak --gtest_brief=0 | tee build/soak.out | grep -E '^soak|FAILED|PASSED'
awk '/^soak item/ { s += $6 } END { printf "soak: %d animation steps in all\n", s }' build/soak.out
echo "soak: $(( $(date +%s) - START )) s"
