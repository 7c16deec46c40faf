#!/usr/bin/env bash
# A second scripts/play.sh whose build folder is locked by another start says that it
# waits, and for what, instead of standing silent.
set -u
root=$1
dir=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill -- "-$pid" 2> /dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
exec 8> "$dir/.play.lock"
flock 8
DRUVAN_BUILD_DIR=$dir setsid bash "$root/scripts/play.sh" 2> "$dir/err" > /dev/null &
pid=$!
for _ in $(seq 200); do
  grep -q "waiting" "$dir/err" && break
  sleep 0.05
done
if ! grep -q "another start is building the game in $dir" "$dir/err"; then
  echo "no word of the wait; it printed:" >&2
  cat "$dir/err" >&2
  exit 1
fi
# It still waits: nothing was built past the lock.
kill -0 "$pid" || { echo "it did not wait for the lock" >&2; exit 1; }
echo "ok: $(head -1 "$dir/err")"
