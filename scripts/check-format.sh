#!/usr/bin/env bash
# Checks that every C++ source and header is laid out as .clang-format says.
# With --fix it rewrites the files that differ instead.
# The layout is that of clang-format 19 alone: another version lays some
# constructs out apart, so the check never runs with one.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-19
if ! command -v "$format" >/dev/null 2>&1; then
  echo "$format is not installed: run scripts/setup.sh (the layout is checked with clang-format 19 only)" >&2
  exit 1
fi
version=$("$format" --version)
if ! [[ "$version" =~ version\ 19\. ]]; then
  echo "$format reports another version ($version): the layout is checked with clang-format 19 only" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  # A second pass settles the few constructs that one pass lays out in two steps.
  for pass in 1 2; do
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" -i
  done
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" --dry-run --Werror 2>"$log"; then
  grep -m 20 'error:' "$log" >&2 || cat "$log" >&2
  echo "Some files are not laid out as .clang-format says: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "${#files[@]} files laid out as .clang-format says"
