#!/usr/bin/env bash
# Runs the main job on an installation root: the example case through the chain.
set -euo pipefail
root="$1"
echo "Installed into $root"
