#!/usr/bin/env bash
# Installs every Debian package the project needs; quick when they are all there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev
  libopenal-dev libopenal1
  libvorbis-dev libogg-dev
  libmpfr-dev libgmp-dev
  libfreetype-dev fonts-dejavu-core
  libpng-dev libdeflate-dev
  xvfb xauth xdotool openbox
  libclang-rt-14-dev
  clang-format
  iproute2 nftables
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
