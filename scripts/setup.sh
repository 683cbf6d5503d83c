#!/usr/bin/env bash
# Installs the build tools and libraries that are missing (Debian packages).
set -euo pipefail
need=()
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v make >/dev/null 2>&1 || need+=(make)
# The layout check of the sources: one pinned version, named as Debian 12
# and 13 both ship it, since each version lays some constructs out apart.
command -v clang-format-19 >/dev/null 2>&1 || need+=(clang-format-19)
dpkg -s libgtest-dev >/dev/null 2>&1 || need+=(libgtest-dev)
dpkg -s qt6-base-dev >/dev/null 2>&1 || need+=(qt6-base-dev)
dpkg -s libgl-dev >/dev/null 2>&1 || need+=(libgl-dev)
dpkg -s fonts-dejavu-core >/dev/null 2>&1 || need+=(fonts-dejavu-core)
# The locale sources from which the tests compile de_DE.UTF-8 with localedef
# when it is not installed: numbers are tested under a decimal comma.
dpkg -s locales >/dev/null 2>&1 || need+=(locales)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  if ! DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"; then
    echo "Could not install: ${need[*]}. Install these packages and run scripts/setup.sh again." >&2
    exit 1
  fi
fi
