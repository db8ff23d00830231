#!/usr/bin/env bash
# Shared set-up of ./run, ./test and ./bench/run: install the missing Debian
# packages, then configure and build with CMake and Ninja.
#   deps/setup.sh [BUILD_DIR] [BUILD_TYPE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build}"
build_type="${2:-RelWithDebInfo}"

"$root/deps/install.sh" "$root/deps/debian.txt"

if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
fi
if [[ -n "${NINJA_QUIET:-}" ]]; then
  # Quiet: only what went wrong, not that nothing needed building.
  cmake --build "$build_dir" -- -j"$(nproc)" --quiet | { grep -v '^ninja: no work to do\.$' || true; }
else
  cmake --build "$build_dir" -- -j"$(nproc)"
fi
