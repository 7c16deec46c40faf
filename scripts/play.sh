#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it in a window.
# The game keeps its files (Druvan.ini, scores.dat, logfile.txt) in its working folder,
# ${DRUVAN_HOME:-~/.local/share/druvan}, next to a link to the generated data/ tree.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build_dir=${DRUVAN_BUILD_DIR:-build}
mkdir -p "$build_dir"
# Two starts at once share the build folder: one builds while the other waits for the
# lock, then finds nothing left to do. The lock is let go before the game starts.
exec 9>"$build_dir/.play.lock"
if ! flock -n 9; then
  echo "play: another start is building the game in $build_dir; waiting for it to finish..." >&2
  flock 9
  echo "play: the other build has finished; going on" >&2
fi
bash scripts/setup.sh
# A configured folder is only built: the build itself configures again when a CMake file
# has changed.
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" -j "$(nproc)" --target druvan assets
exec 9>&-

home=${DRUVAN_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/druvan}
mkdir -p "$home"
case "$build_dir" in
  /*) data="$build_dir/data" ;;
  *) data="$root/$build_dir/data" ;;
esac
ln -sfn "$data" "$home/data"
# Without a settings file the game starts fullscreen; the first start from here asks for a
# window instead (the options screen switches it later).
if [ ! -e "$home/Druvan.ini" ]; then
  printf '[Options]\nFullscreen=0\n' > "$home/Druvan.ini"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are empty); start it from a desktop session" >&2
  exit 1
fi
cd "$home"
case "$build_dir" in
  /*) exec "$build_dir/app/druvan" ;;
  *) exec "$root/$build_dir/app/druvan" ;;
esac
