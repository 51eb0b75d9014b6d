#!/usr/bin/env bash
# Builds netzlabor for the browser (installing what is missing) into one
# folder, build/web/site (index.html, netzlabor.js, netzlabor.wasm), and
# serves it on 127.0.0.1.
#   ./web.sh              build and serve on port 8080
#   ./web.sh PORT         build and serve on PORT
#   ./web.sh --build      build only
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

nur_bauen=0
port=8080
case "${1:-}" in
  --build) nur_bauen=1 ;;
  "") ;;
  *)
    if [[ ! "$1" =~ ^[0-9]+$ ]] || [ "$1" -gt 65535 ]; then
      echo "Aufruf: ./web.sh [PORT | --build]" >&2
      exit 2
    fi
    port=$1
    ;;
esac

nl_install_missing emscripten nodejs cmake make libpng-dev console-setup-linux hershey-fonts-data nlohmann-json3-dev

# Debian's emscripten: its optimiser finds its node modules here.
export NODE_PATH=/usr/share/nodejs
bau=build/web/cmake
mkdir -p "$bau"
if [ ! -f "$bau/CMakeCache.txt" ]; then
  if ! emcmake cmake -S . -B "$bau" -DCMAKE_BUILD_TYPE=Release >build/web/cmake.log 2>&1; then
    cat build/web/cmake.log >&2
    exit 1
  fi
fi
if ! cmake --build "$bau" -j "$(nl_jobs)" >build/web/build.log 2>&1; then
  cat build/web/build.log >&2
  exit 1
fi

site=build/web/site
mkdir -p "$site"
cp web/index.html "$site/index.html"
cp "$bau/netzlabor.js" "$bau/netzlabor.wasm" "$site/"
echo "netzlabor: Seite gebaut in $site" >&2

[ "$nur_bauen" -eq 1 ] && exit 0
exec node web/serve.mjs "$site" "$port"
