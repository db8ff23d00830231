#!/usr/bin/env bash
# Installs the Debian packages of the given lists (one package a line) that
# are missing: with apt-get as root, else it prints the line to run and stops.
#   deps/install.sh LIST...
# Another package manager holding apt's lock (a desktop's automatic updates)
# is waited for, saying so, rather than failing at once.
set -euo pipefail
apt_get="${TREKMOOR_APT_GET:-apt-get}"     # tests put a stand-in here
lock_wait="${TREKMOOR_APT_LOCK_WAIT:-1800}" # seconds, at most, for that lock
retry_pause="${TREKMOOR_APT_RETRY_PAUSE:-5}"

missing=()
for list in "$@"; do
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
  done < "$list"
done
((${#missing[@]})) || exit 0

if [[ $(id -u) -ne 0 && -z "${TREKMOOR_APT_GET:-}" ]]; then
  echo "These Debian packages are needed. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi

# Runs apt-get with its arguments; while another program holds the package
# lock, says so once and tries again until lock_wait runs out.
apt_waiting() {
  local waited=0 said="" err
  err=$(mktemp)
  trap 'rm -f "$err"' RETURN
  while true; do
    if "$apt_get" "$@" 2>"$err"; then
      cat "$err" >&2
      return 0
    fi
    if ! grep -qiE 'could not get lock|unable to lock|is another process using it' "$err"; then
      cat "$err" >&2
      return 1
    fi
    if ((waited >= lock_wait)); then
      cat "$err" >&2
      echo "Another package manager still holds apt's lock after ${lock_wait} s; try again when it has finished." >&2
      return 1
    fi
    if [[ -z "$said" ]]; then
      echo "Another package manager holds apt's lock (updates running?); waiting for it to finish..." >&2
      said=1
    fi
    sleep "$retry_pause"
    waited=$((waited + retry_pause))
  done
}

echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_waiting update -qq
apt_waiting install -y -qq "${missing[@]}"
