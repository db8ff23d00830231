#!/usr/bin/env bash
# deps/install.sh with a stand-in apt-get: while another package manager
# holds apt's lock it says so once and waits, then installs; a lock never
# freed gives up after the wait with a clear line; any other failure stops
# at once.
#   tests/scripts/apt-lock-wait.sh ROOT
set -euo pipefail
root="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "trekmoor-test-package-that-is-not-installed" > "$work/list"
cat > "$work/apt-get" <<'STANDIN'
#!/usr/bin/env bash
n=$(cat "$COUNT" 2>/dev/null || echo 0)
echo $((n + 1)) > "$COUNT"
if ((n < LOCKED_TRIES)); then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  exit 100
fi
[[ -z "${OTHER_FAULT:-}" ]] || { echo "E: Unable to locate package $*" >&2; exit 100; }
echo "ran: $*" >> "$LOG"
STANDIN
chmod +x "$work/apt-get"
fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
run() {
  rm -f "$work/count" "$work/log"
  env COUNT="$work/count" LOG="$work/log" TREKMOOR_APT_GET="$work/apt-get" TREKMOOR_APT_RETRY_PAUSE=0 "$@" \
    "$root/deps/install.sh" "$work/list" >"$work/out" 2>&1
}

run LOCKED_TRIES=3 || fail "a lock held for a while failed the install"
[[ $(grep -c "waiting for it to finish" "$work/out") -eq 1 ]] || fail "the wait was not told once"
grep -q "^ran: update" "$work/log" || fail "apt-get update did not run after the wait"
grep -q "^ran: install -y -qq trekmoor-test-package-that-is-not-installed" "$work/log" || fail "no install"

if run LOCKED_TRIES=1000 TREKMOOR_APT_LOCK_WAIT=0; then fail "a lock never freed passed"; fi
grep -q "still holds apt's lock" "$work/out" || fail "giving up was not told"

if run LOCKED_TRIES=0 OTHER_FAULT=1; then fail "another apt failure passed"; fi
[[ $(cat "$work/count") -eq 1 ]] || fail "another apt failure was tried again"
echo "apt lock: waited, gave up and stopped as it should"
