#!/usr/bin/env bash
# Fails when a C++ file of the tree strays from the house style
# (.clang-format, as clang-format 14 applies it); lists the files that do.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print | sort)
fi
strays=()
for file in "${files[@]}"; do
  if ! "$formatter" --dry-run -Werror "$file" >/dev/null 2>&1; then
    strays+=("$file")
  fi
done
if ((${#strays[@]} > 0)); then
  printf 'check-format: not formatted: %s\n' "${strays[@]}" >&2
  echo "check-format: run $formatter -i on the files above" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
