#!/usr/bin/env bash
# Builds netzlabor (installing what is missing) and starts it in the current
# directory; arguments are passed through, e.g.
#   ./run.sh --headless --script demo.txt --out shots
# Relative paths, rechtdat/ and F12 pictures are relative to where it is
# called from; only the build lives in the checkout.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
(
  cd "$checkout"
  source scripts/common.sh
  nl_install_missing "${NL_PACKAGES[@]}"
  nl_build build/release -DCMAKE_BUILD_TYPE=Release -DNETZLABOR_TESTS=OFF -DNETZLABOR_BENCH=OFF
) >&2
exec "$checkout/build/release/netzlabor" "$@"
