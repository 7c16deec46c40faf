#!/bin/sh
# Runs a test program that drives two copies of the real program over loopback, and
# runs it once more if it fails. The two copies are paced by the CPU time each gets,
# so on a heavily loaded machine a network answer can miss its frame window; a second
# failure is a real one. Every attempt's output is kept in the log.
"$@" && exit 0
echo "retry_once: the first attempt failed; running it once more"
exec "$@"
