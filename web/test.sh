#!/usr/bin/env bash
# The browser test: builds the page (./web.sh --build), serves it on
# 127.0.0.1, drives it in headless Chromium and compares the canvas with the
# native headless screenshots after the same keys. Installs what is missing.
#   web/test.sh [NATIVE]   NATIVE: a native netzlabor binary of the same tree
#                          to compare with (e.g. build/test/netzlabor); by
#                          default a headless-only build in build/web/native
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

./web.sh --build

native=${1:-}
if [ -z "$native" ]; then
  # from the same tree as the page, so that both show the same program
  nl_install_missing "${NL_PACKAGES[@]}"
  nl_build build/web/native -DCMAKE_BUILD_TYPE=Release -DNETZLABOR_SDL=OFF \
    -DNETZLABOR_TESTS=OFF -DNETZLABOR_BENCH=OFF
  native=build/web/native/netzlabor
fi
if [ ! -x "$native" ]; then
  echo "web/test.sh: $native is no native netzlabor" >&2
  exit 2
fi

nl_install_missing chromium nodejs
if [ ! -f web/node_modules/playwright-core/package.json ] ||
   [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error >&2)
fi

rm -rf build/web/test-out
node web/browser_test.mjs --site build/web/site --native "$native" --out build/web/test-out

# The page as a bundle: offline after the first visit, a new version replaces
# the cache, and it works inside an <iframe>.
./web.sh --dist build/web/dist
node web/bundle_test.mjs --dist build/web/dist

# The page's GIF encoder against a small decoder.
node web/gif_encoder_test.mjs

# The static server alone: HEAD as GET, 405 for other methods, time-outs.
node web/serve_test.mjs
