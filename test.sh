#!/usr/bin/env bash
# Sets up, builds and runs every test: first the optimised build, then the
# sanitizer build; then builds the programs with each build option turned
# off, so that every option the build file offers keeps building.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)
for preset in release asan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# Each set is configured and built in a folder of its own, warnings as
# errors as in the presets. The tests' own sources are built above; a set
# with the tests on but the front end off is configured only.
options() {
  local dir=$1 build=$2
  shift 2
  echo "=== options: $* ==="
  cmake -S . -B "build/$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
  if [ "$build" = build ]; then
    if ! cmake --build "build/$dir" -j "$jobs" >"build/$dir.log" 2>&1; then
      tail -n 60 "build/$dir.log"
      exit 1
    fi
  fi
}
options no-lto build -DZOMAR_LTO=OFF -DZOMAR_BUILD_TESTS=OFF
options no-gui build -DZOMAR_BUILD_GUI=OFF -DZOMAR_BUILD_TESTS=OFF
options no-gui-tests configure -DZOMAR_BUILD_GUI=OFF
echo "=== every build option builds ==="
