#!/usr/bin/env bash
# Builds and runs all tests: once as is, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the browser test where its tools are there
# (always in CI). Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
nl_install_missing "${NL_PACKAGES[@]}" xvfb xauth xdotool librsvg2-bin libxml2-utils

# In CI every warning is an error.
werror=OFF
[ "${CI:-}" = true ] && werror=ON

echo "== build"
nl_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETZLABOR_WERROR=$werror
echo "== tests"
(cd build/test && ctest --output-on-failure -j "$(nl_jobs)")

# In CI also the real window closed at random moments (under its own Xvfb,
# about 20 s) and saves killed at random moments (about 5 s).
if [ "${CI:-}" = true ]; then
  echo "== closing the window"
  XVFB=1 scripts/close_test.sh 10 build/test/netzlabor
  echo "== F5 in the window"
  XVFB=1 scripts/messreihe_test.sh build/test/netzlabor
  echo "== killed saves"
  NETZLABOR=build/test/netzlabor scripts/kill_test.sh 100
fi

# The browser version: always in CI, elsewhere when its tools are installed.
if [ "${CI:-}" = true ] || { command -v emcc >/dev/null && command -v chromium >/dev/null &&
  [ -d web/node_modules ]; }; then
  echo "== browser test"
  web/test.sh build/test/netzlabor
fi

echo "== build with sanitizers"
nl_build build/asan -DCMAKE_BUILD_TYPE=Debug -DNETZLABOR_SANITIZE=ON -DNETZLABOR_BENCH=OFF \
  -DNETZLABOR_WERROR=$werror
echo "== tests with sanitizers"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$(nl_jobs)")
