#!/usr/bin/env bash
# Peak memory of a scripted run that plays every level built so far (a measurement, not a test).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/gloamfen}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
/usr/bin/time -f "peak resident memory: %M KiB, wall %e s" "$bin" --headless \
  --script tests/scripts/level1-playthrough.play --data-dir "$dir" >/dev/null
