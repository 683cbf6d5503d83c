#!/usr/bin/env bash
# Sets up, builds, installs into ./install and runs the example case through the chain.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
root="$PWD/install"
cmake --install build/release --prefix "$root" >/dev/null
exec ./scripts/run-example.sh "$root"
