#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Extra arguments go to CMake's configure step (e.g. -DDRUVAN_ASAN=ON).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build_dir=${DRUVAN_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
