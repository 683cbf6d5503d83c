#!/usr/bin/env bash
# Runs the main job on an installation root: activates a fresh copy of the
# example project shipped in ROOT/ZOMARPROJ, prepares "Example"/"Case1" and
# runs every chain program of ROOT/WZOMAR on it, printing each outcome.
# The copy lives in ZOMAR_RUN_DIR (default ROOT/example-run), so the
# installation itself stays as installed.
set -euo pipefail
root="$(cd "$1" && pwd)"
echo "Installed into $root"
front="$root/mwzomar"
if [ ! -x "$front" ]; then
  echo "The front end $front was not built (it needs Qt 6); cannot run the example." >&2
  exit 1
fi
if [ ! -f "$root/ZOMARPROJ/PROJECTS.LIB" ]; then
  echo "No example project in $root/ZOMARPROJ." >&2
  exit 1
fi
work="${ZOMAR_RUN_DIR:-$root/example-run}"
# Start from the shipped state every time.
if [ -d "$work/ZOMARPROJ" ]; then
  rm -rf -- "$work/ZOMARPROJ"
fi
mkdir -p "$work"
cp -R "$root/ZOMARPROJ" "$work/ZOMARPROJ"
echo
echo "== Activating the example project in $work"
"$front" --activate-example "$work"
echo
echo "== Running the chain on Example / Case1"
status=0
"$front" --run "$work/ZOMARPROJ/example" case1 --root "$root" || status=$?
echo
echo "Case folder: $work/ZOMARPROJ/example/case1"
listing="$work/ZOMARPROJ/example/case1/Zqv.lis"
if [ "$status" -eq 0 ] && [ -f "$listing" ]; then
  echo
  echo "== The period summary of Zqv.lis"
  sed -n '/YEARLY SUMMARY/,$p' "$listing" | tr -d '\r'
fi
exit "$status"
