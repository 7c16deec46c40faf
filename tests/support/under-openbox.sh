#!/bin/sh
# Runs a command on an X display of its own (Xvfb, 1280x1024) whose windows openbox
# manages, as a desktop's window manager does. Exits 77 (a skipped test) without xvfb-run
# or openbox. The wait for openbox to come up is bounded: the command runs in any case.
if [ "${1:-}" != "--inside" ]; then
  command -v xvfb-run > /dev/null 2>&1 && command -v openbox > /dev/null 2>&1 || exit 77
  exec xvfb-run -a -s '-screen 0 1280x1024x24' sh "$0" --inside "$@"
fi
shift
ready=$(mktemp -d) || exit 1
openbox --sm-disable --startup "touch $ready/up" > "$ready/openbox.log" 2>&1 &
wm=$!
tries=0
while [ ! -e "$ready/up" ] && [ "$tries" -lt 200 ] && kill -0 "$wm" 2> /dev/null; do
  sleep 0.05
  tries=$((tries + 1))
done
[ -e "$ready/up" ] || echo "under-openbox: openbox did not come up; running without it" >&2
"$@"
status=$?
kill "$wm" 2> /dev/null
wait "$wm" 2> /dev/null
rm -rf "$ready"
exit "$status"
