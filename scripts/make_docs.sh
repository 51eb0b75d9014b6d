#!/usr/bin/env bash
# Regenerates the README pictures in docs/ from the demo scripts:
#   scripts/make_docs.sh
# Builds the release binary (build/release) and runs every demos/*.txt
# headless with seed 1, each with a fresh data directory (as the demos test
# does); the same scripts give the same pictures and diagrams, bit for bit. A
# shot that a demo lists on a line "# nicht in docs: NAME.png ..." is not kept.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
nl_install_missing "${NL_PACKAGES[@]}"
nl_build build/release -DCMAKE_BUILD_TYPE=Release -DNETZLABOR_TESTS=OFF -DNETZLABOR_BENCH=OFF

DATEN=$(mktemp -d)
trap 'rm -rf "$DATEN"' EXIT
mkdir -p docs
rm -f docs/*.png docs/*.svg
for demo in demos/*.txt; do
  rm -rf "$DATEN/rechtdat" "$DATEN/bilder"
  mkdir -p "$DATEN/bilder"
  # A demo with the line "# sprache: en" makes the English pictures.
  sprache=de
  if grep -qx '# sprache: en' "$demo"; then sprache=en; fi
  build/release/netzlabor --headless --script "$demo" --out "$DATEN/bilder" --seed 1 \
    --data-dir "$DATEN/rechtdat" --sprache "$sprache"
  ungezeigt=" $(sed -n 's/^# nicht in docs://p' "$demo" | tr '\n' ' ') "
  for bild in "$DATEN"/bilder/*.png "$DATEN"/bilder/*.svg; do
    [ -e "$bild" ] || continue
    name=$(basename "$bild")
    case "$ungezeigt" in *" $name "*) continue ;; esac
    cp "$bild" docs/
  done
done
# Two measured series for the README, with their CSV.
mkdir -p docs/messreihe
build/release/netzlabor --messreihe 7 --csv docs/messreihe/07_ohnesynchron.csv \
  --plot docs/messreihe/07_ohnesynchron.svg 2>/dev/null
build/release/netzlabor --messreihe 6 --variiere 1 --auswahl 1200,odd,8,1 \
  --csv docs/messreihe/06_asynchron.csv --plot docs/messreihe/06_asynchron.svg 2>/dev/null
echo "docs: $(ls docs/*.png | wc -l) pictures, $(ls docs/*.svg | wc -l) diagrams, $(du -sh docs | cut -f1)"
