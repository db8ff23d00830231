#!/usr/bin/env bash
# Shared set-up of ./run, ./test and ./bench/run: install the missing Debian
# packages, then configure and build with CMake and Ninja.
#   deps/setup.sh [BUILD_DIR] [BUILD_TYPE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build}"
build_type="${2:-RelWithDebInfo}"

missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < "$root/deps/debian.txt"

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  else
    echo "These Debian packages are needed. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
fi

if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
fi
if [[ -n "${NINJA_QUIET:-}" ]]; then
  # Quiet: only what went wrong, not that nothing needed building.
  cmake --build "$build_dir" -- -j"$(nproc)" --quiet | { grep -v '^ninja: no work to do\.$' || true; }
else
  cmake --build "$build_dir" -- -j"$(nproc)"
fi
