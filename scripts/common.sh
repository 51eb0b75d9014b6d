# Shared by run.sh and test.sh: installs what is missing, configures and builds.
# shellcheck shell=bash

NL_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev zlib1g-dev libgtest-dev
  libbenchmark-dev console-setup-linux hershey-fonts-data nlohmann-json3-dev)

nl_install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "netzlabor: installiere ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
}

nl_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  [ "$n" -gt 8 ] && n=8
  echo "$n"
}

# nl_build DIR [cmake options...]: configures once, then builds incrementally.
# The build log is shown only when something fails.
nl_build() {
  local dir=$1
  shift
  local log="$dir.log"
  mkdir -p "$dir"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    if ! cmake -S . -B "$dir" "$@" >"$log" 2>&1; then
      cat "$log" >&2
      return 1
    fi
  fi
  if ! cmake --build "$dir" -j "$(nl_jobs)" >"$log" 2>&1; then
    cat "$log" >&2
    return 1
  fi
}

# nl_xvfb NAME SIZE: without a DISPLAY (or with XVFB=1) starts an Xvfb of
# SIZE (e.g. 1920x1080x24) and sets DISPLAY, XPID and XFILE; the caller's
# clean-up stops $XPID and removes $XFILE. NAME starts the error lines.
nl_xvfb() {
  local name=$1 size=$2
  [ -z "${DISPLAY:-}" ] || [ "${XVFB:-0}" = 1 ] || return 0
  command -v Xvfb >/dev/null || { echo "$name: no DISPLAY and no Xvfb" >&2; return 2; }
  XFILE=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" 3>"$XFILE" >/dev/null 2>&1 &
  XPID=$!
  # Xvfb writes its display number once it takes connections.
  local _
  for _ in $(seq 300); do [ -s "$XFILE" ] && break; sleep 0.1; done
  [ -s "$XFILE" ] || { echo "$name: Xvfb did not start" >&2; return 2; }
  export DISPLAY=":$(head -n1 "$XFILE")"
}
