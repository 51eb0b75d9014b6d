#!/usr/bin/env bash
# Builds netzlabor (installing what is missing) and starts it; arguments are
# passed through, e.g. ./run.sh --headless --script demo.txt --out shots
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
nl_install_missing "${NL_PACKAGES[@]}"
nl_build build/release -DCMAKE_BUILD_TYPE=Release -DNETZLABOR_TESTS=OFF -DNETZLABOR_BENCH=OFF
exec build/release/netzlabor "$@"
