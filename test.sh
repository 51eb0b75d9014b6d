#!/usr/bin/env bash
# Builds and runs all tests, part by part, and sums up at the end: each part's
# result and wall time, and "test.sh: N passed, N failed". Every part runs even
# when one before it failed; a part whose build failed counts as failed. The
# exit code is 1 when any part failed. Installs what is missing first.
#   build, tests                      build/test (RelWithDebInfo) and its ctest
#   window close, killed saves        the real window closed at random moments
#                                     under its own Xvfb, saves killed at random
#   browser, bundle, GIF encoder,     the page in headless Chromium and its
#   server, SCORM                     static server and the SCORM package (always in
#                                     CI, elsewhere when emcc, chromium and node
#                                     are installed)
#   fuzz targets                      built with clang, each run over its seeds
#   sanitizer build, sanitizer tests  build/asan under ASan and UBSan
set -uo pipefail
cd "$(dirname "$0")" || exit 2
source scripts/common.sh

# In CI every warning is an error.
werror=OFF
[ "${CI:-}" = true ] && werror=ON

NAMEN=() ERGEBNISSE=() ZEITEN=()
now_ms() { date +%s%3N; }
merke() {  # merke NAME RESULT MS
  NAMEN+=("$1")
  ERGEBNISSE+=("$2")
  ZEITEN+=("$3")
}
# part NAME COMMAND...: runs one part and notes its result and wall time.
part() {
  local name=$1
  shift
  echo "== $name"
  local t0 r=passed
  t0=$(now_ms)
  "$@" || r=failed
  merke "$name" "$r" $(($(now_ms) - t0))
  [ "$r" = passed ]
}
# part_behind NAME COMMAND...: starts a part in the background, its output
# kept for part_done NAME, which waits for it and shows it. The sanitizer and
# fuzz builds take CPU while the window and browser tests mostly wait.
declare -A HINTEN
part_behind() {
  local name=$1
  shift
  local log="build/logs/${name// /-}.log"
  mkdir -p build/logs
  (
    t0=$(now_ms)
    rc=0
    "$@" >"$log" 2>&1 || rc=$?
    echo "$rc $(($(now_ms) - t0))" >"$log.ende"
  ) &
  HINTEN[$name]="$! $log"
}
part_done() {
  local name=$1 pid log rc=1 ms=0
  read -r pid log <<<"${HINTEN[$1]}"
  wait "$pid"
  echo "== $name"
  cat "$log"
  [ -f "$log.ende" ] && read -r rc ms <"$log.ende"
  merke "$name" "$([ "$rc" = 0 ] && echo passed || echo failed)" "$ms"
  [ "$rc" = 0 ]
}
# not_run NAME WHY: a part that cannot run; it counts as failed.
not_run() {
  echo "== $1: not run, $2" >&2
  merke "$1" "not run ($2)" 0
}
passed() {  # passed NAME: whether that part passed
  local i
  for i in "${!NAMEN[@]}"; do
    [ "${NAMEN[$i]}" = "$1" ] && [ "${ERGEBNISSE[$i]}" = passed ] && return 0
  done
  return 1
}

t_start=$(now_ms)
# Everything at once, before parts run side by side: one apt-get at a time.
paket=("${NL_PACKAGES[@]}" xvfb xauth xdotool clang libclang-rt-14-dev librsvg2-bin libxml2-utils)
[ "${CI:-}" = true ] && paket+=(emscripten nodejs chromium)
part "packages" nl_install_missing "${paket[@]}"

part "build" nl_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETZLABOR_WERROR=$werror
part_behind "fuzz targets" scripts/fuzz.sh build
part_behind "sanitizer build" nl_build build/asan -DCMAKE_BUILD_TYPE=Debug -DNETZLABOR_SANITIZE=ON \
  -DNETZLABOR_BENCH=OFF -DNETZLABOR_WERROR=$werror
if passed build; then
  part "tests" bash -c 'cd build/test && ctest --output-on-failure --timeout 900 -j "$1"' _ "$(nl_jobs)"
  part "window close" env XVFB=1 scripts/close_test.sh 10 build/test/netzlabor
  part "F5 in the window" env XVFB=1 scripts/messreihe_test.sh build/test/netzlabor
  part "killed saves" env NETZLABOR=build/test/netzlabor scripts/kill_test.sh 100
else
  for p in "tests" "window close" "F5 in the window" "killed saves"; do not_run "$p" "the build failed"; done
fi

# The page: always in CI, elsewhere when its tools are installed.
if [ "${CI:-}" = true ] || { command -v emcc >/dev/null && command -v chromium >/dev/null &&
  command -v node >/dev/null; }; then
  if passed build; then
    part "browser" web/test.sh --part browser build/test/netzlabor
  else
    not_run "browser" "the build failed"
  fi
  part "bundle" web/test.sh --part bundle
  part "GIF encoder" web/test.sh --part gif
  part "server" web/test.sh --part server
  part "SCORM" web/test.sh --part scorm
else
  echo "== the page: skipped (no emcc, chromium or node)"
fi

part_done "fuzz targets"
part_done "sanitizer build"
if passed "sanitizer build"; then
  part "sanitizer tests" bash -c 'cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure --timeout 900 -j "$1"' _ "$(nl_jobs)"
else
  not_run "sanitizer tests" "the sanitizer build failed"
fi

echo "== summary (wall time)"
ok=0 bad=0
for i in "${!NAMEN[@]}"; do
  printf '  %-18s %-36s %7.1f s\n' "${NAMEN[$i]}" "${ERGEBNISSE[$i]}" \
    "$(awk -v ms="${ZEITEN[$i]}" 'BEGIN { print ms / 1000 }')"
  if [ "${ERGEBNISSE[$i]}" = passed ]; then ok=$((ok + 1)); else bad=$((bad + 1)); fi
done
printf '  %-18s %-36s %7.1f s\n' "all" "" "$(awk -v ms=$(($(now_ms) - t_start)) 'BEGIN { print ms / 1000 }')"
echo "test.sh: $ok passed, $bad failed"
[ "$bad" -eq 0 ]
