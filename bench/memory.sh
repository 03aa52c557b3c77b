#!/usr/bin/env bash
# Every built level's playthrough in one process, headless (a measurement, not a test):
# build/playthroughs plays level 1's road from launch, then from each level-complete screen the
# way back to the level select and the next level's road, and prints each level's time, the
# whole run's and the peak resident memory. The game binary then plays the same run from the
# script it wrote, with the roads' shots skipped and with them taken (as the tests play them).
#   bench/memory.sh [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"  # where the shots land
"$build/playthroughs" --script-out "$dir/all.play"
grep -v '^shot ' "$dir/all.play" >"$dir/no-shots.play"
for run in no-shots all; do
  label=$([ $run = all ] && echo "with the roads' shots" || echo "shots skipped")
  /usr/bin/time -f "game binary, the same run, $label: peak resident memory %M KiB, wall %e s" \
    "$build/gloamfen" --headless --script "$dir/$run.play" --data-dir "$dir/data-$run" >/dev/null
done
