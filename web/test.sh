#!/usr/bin/env bash
# The tests of the page: builds it (./web.sh --build), serves it on 127.0.0.1
# and drives it in headless Chromium. Installs what is missing.
#   web/test.sh [--part P] [NATIVE]
#     browser  the canvas against the native headless shots after the same
#              keys (web/browser_test.mjs); NATIVE: a native netzlabor of the
#              same tree (e.g. build/test/netzlabor); by default a
#              headless-only build in build/web/native
#     bundle   the page as a bundle: offline after the first visit, a new
#              version replaces the cache, it works inside an <iframe>
#     gif      the page's GIF encoder against a small decoder
#     server   the static server: HEAD as GET, 405 for other methods, time-outs
#     scorm    the SCORM 1.2 reporting against a stub API, and the package of
#              ./web.sh --scorm
# Without --part all five run, each even when one before failed; the exit
# code is 1 when any failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
source scripts/common.sh

teile=(browser bundle gif server scorm)
if [ "${1:-}" = --part ]; then
  case "${2:-}" in
    browser | bundle | gif | server | scorm) teile=("$2") ;;
    *) echo "Aufruf: web/test.sh [--part browser|bundle|gif|server|scorm] [NATIVE]" >&2; exit 2 ;;
  esac
  shift 2
fi
native=${1:-}

vorbereiten() {
  nl_install_missing chromium nodejs || return 1
  if [ ! -f web/node_modules/playwright-core/package.json ] ||
     [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error >&2) || return 1
  fi
}

browser() {
  ./web.sh --build || return 1
  if [ -z "$native" ]; then
    # from the same tree as the page, so that both show the same program
    nl_install_missing "${NL_PACKAGES[@]}" || return 1
    nl_build build/web/native -DCMAKE_BUILD_TYPE=Release -DNETZLABOR_SDL=OFF \
      -DNETZLABOR_TESTS=OFF -DNETZLABOR_BENCH=OFF || return 1
    native=build/web/native/netzlabor
  fi
  if [ ! -x "$native" ]; then
    echo "web/test.sh: $native is no native netzlabor" >&2
    return 2
  fi
  rm -rf build/web/test-out
  node web/browser_test.mjs --site build/web/site --native "$native" --out build/web/test-out
}

bundle() {
  ./web.sh --dist build/web/dist || return 1
  node web/bundle_test.mjs --dist build/web/dist
}

gif() {
  node web/gif_encoder_test.mjs
}

# The static server alone: HEAD as GET, 405 for other methods, time-outs.
server() {
  node web/serve_test.mjs
}

# The package for a learning platform, with two links.
scorm() {
  ./web.sh --scorm build/web/netzlabor_scorm.zip "start=12&vorhersage=1" \
    "?start=7&auswahl=10&vorhersage=1" || return 1
  node web/scorm_test.mjs --zip build/web/netzlabor_scorm.zip --links 2
}

vorbereiten || exit 1
rc=0
for t in "${teile[@]}"; do
  "$t" || rc=1
done
exit $rc
