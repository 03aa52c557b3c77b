#!/usr/bin/env bash
# Peak memory of a scripted run that plays every level built so far (a measurement, not a test).
# It runs in a temporary folder, where the script's shots land.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/gloamfen}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
/usr/bin/time -f "peak resident memory: %M KiB, wall %e s" "$bin" --headless \
  --script "$root/tests/scripts/level1-playthrough.play" --data-dir "$dir/data" >/dev/null
