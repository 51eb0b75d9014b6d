#!/usr/bin/env bash
# Builds netzlabor for the browser (installing what is missing) into one
# folder, build/web/site (index.html, netzlabor.js, netzlabor.wasm), and
# serves it on 127.0.0.1.
#   ./web.sh              build and serve on port 8080
#   ./web.sh PORT         build and serve on PORT
#   ./web.sh --build      build only
#   ./web.sh --dist DIR   build and write the page as a bundle into DIR: page,
#                         script, WebAssembly, icon, manifest and a service
#                         worker that keeps it for offline use; any static web
#                         server can host the folder
#   ./web.sh --scorm FILE.zip [LINK ...]
#                         the bundle as a SCORM 1.2 package for a learning
#                         platform: imsmanifest.xml at its root, one entry per
#                         link (its address part, e.g. "start=12&vorhersage=1"
#                         or a whole link to the page; none: the main menu)
set -euo pipefail
# DIR and FILE as the caller meant them, before the change into the checkout
if [ "${1:-}" = --dist ] && [ -n "${2:-}" ]; then set -- --dist "$(realpath -m -- "$2")"; fi
if [ "${1:-}" = --scorm ] && [ -n "${2:-}" ]; then
  paket=$(realpath -m -- "$2")
  shift 2
  set -- --scorm "$paket" "$@"
fi
cd "$(dirname "$0")"
source scripts/common.sh

nur_bauen=0
port=8080
bundle=
scorm=
links=()
case "${1:-}" in
  --build) nur_bauen=1 ;;
  --dist)
    if [ $# -ne 2 ] || [ -z "$2" ]; then
      echo "Aufruf: ./web.sh --dist VERZEICHNIS" >&2
      exit 2
    fi
    if [ -e "$2" ] && [ ! -d "$2" ]; then
      echo "web.sh: $2 ist kein Verzeichnis" >&2
      exit 2
    fi
    bundle=$2
    nur_bauen=1
    ;;
  --scorm)
    if [ $# -lt 2 ] || [ -z "$2" ] || [[ "$2" != *.zip ]]; then
      echo "Aufruf: ./web.sh --scorm DATEI.zip [LINK ...]" >&2
      exit 2
    fi
    if [ -d "$2" ] || [ ! -d "$(dirname -- "$2")" ]; then
      echo "web.sh: $2 lässt sich nicht anlegen" >&2
      exit 2
    fi
    scorm=$2
    links=("${@:3}")
    nur_bauen=1
    ;;
  "") ;;
  *)
    if [[ ! "$1" =~ ^[0-9]+$ ]] || [ "$1" -gt 65535 ]; then
      echo "Aufruf: ./web.sh [PORT | --build | --dist VERZEICHNIS]" >&2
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
cp web/sprache_en.js web/scorm.js "$site/"
cp "$bau/netzlabor.js" "$bau/netzlabor.wasm" "$site/"
# The measured series: the panel, its worker and the WebAssembly the worker runs.
cp web/messreihe.js web/messreihe_worker.js "$bau/netzlabor_messreihe.js" \
  "$bau/netzlabor_messreihe.wasm" "$site/"
echo "netzlabor: Seite gebaut in $site" >&2

if [ -n "$scorm" ]; then
  nl_install_missing zip
  bundle=$(mktemp -d)
  trap 'rm -rf "$bundle"' EXIT
fi

if [ -n "$bundle" ]; then
  # The service worker's version is a hash over the other files: a bundle
  # with other content replaces the cached one in every browser.
  mkdir -p "$bundle"
  cp "$site/index.html" "$site/netzlabor.js" "$site/netzlabor.wasm" web/manifest.webmanifest \
    web/sprache_en.js web/scorm.js "$bundle/"
  cp "$site/messreihe.js" "$site/messreihe_worker.js" "$site/netzlabor_messreihe.js" \
    "$site/netzlabor_messreihe.wasm" "$bundle/"
  cp data/netzlabor.png "$bundle/netzlabor.png"
  version=$(cat "$bundle/index.html" "$bundle/netzlabor.js" "$bundle/netzlabor.wasm" \
    "$bundle/netzlabor.png" "$bundle/manifest.webmanifest" "$bundle/sprache_en.js" \
    "$bundle/messreihe.js" "$bundle/messreihe_worker.js" "$bundle/netzlabor_messreihe.js" \
    "$bundle/netzlabor_messreihe.wasm" "$bundle/scorm.js" web/sw.js | sha256sum | cut -c1-16)
  sed "s/^const VERSION = 'dev';\$/const VERSION = '$version';/" web/sw.js >"$bundle/sw.js"
  if ! grep -q "^const VERSION = '$version';\$" "$bundle/sw.js"; then
    echo "web.sh: die Version ließ sich nicht in sw.js eintragen" >&2
    exit 1
  fi
  [ -z "$scorm" ] && echo "netzlabor: Paket (Version $version) geschrieben in $bundle" >&2
fi

if [ -n "$scorm" ]; then
  node scripts/scorm_manifest.mjs "$bundle" "${links[@]}" >"$bundle/imsmanifest.xml"
  rm -f "$scorm"
  (cd "$bundle" && zip -q -X -r "$scorm" imsmanifest.xml .)
  echo "netzlabor: SCORM-Paket geschrieben: $scorm" >&2
fi

[ "$nur_bauen" -eq 1 ] && exit 0
exec node web/serve.mjs "$site" "$port"
