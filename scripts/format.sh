#!/usr/bin/env bash
# Formats the C++ sources with the tree's .clang-format; --check only reports files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then echo "not formatted: $f" >&2; bad=1; fi
  done
  [ $bad -eq 0 ] || { echo "run scripts/format.sh" >&2; exit 1; }
else
  clang-format -i --style=file "${files[@]}"
fi
