#!/usr/bin/env bash
# Files in the tree that git neither tracks nor ignores: what a run must not leave behind.
#   strays.sh list > BEFORE       the ones there now, one a line
#   strays.sh check BEFORE        fails naming each one that is new since BEFORE
# Run inside the tree (the current folder's repository); outside a git checkout there is nothing
# to compare and both succeed.
set -euo pipefail
list() { git ls-files --others --exclude-standard 2>/dev/null | LC_ALL=C sort || true; }
case "${1:-}" in
  list) list ;;
  check)
    [ -f "${2:-}" ] || { echo "strays.sh check: no list '${2:-}'" >&2; exit 2; }
    new=$(LC_ALL=C comm -13 <(LC_ALL=C sort "$2") <(list) | sed '/^$/d')
    if [ -n "$new" ]; then
      echo "the run left files in the tree (write them under the build folder):" >&2
      printf '%s\n' "$new" | sed 's/^/  /' >&2
      exit 1
    fi ;;
  *) echo "usage: strays.sh list | strays.sh check BEFORE" >&2; exit 2 ;;
esac
