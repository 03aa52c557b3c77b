#!/usr/bin/env bash
# Runs every benchmark of a build in two rounds and prints each figure of both rounds beside its
# budget, how far the rounds are apart, the load average at the start and the end and the
# renderers drawn with (bench/summary.py). Drawing, dragging in a window and launch need a display:
# without one, they run under xvfb-run when it is installed (apt-get install xvfb) and are
# skipped with a message otherwise. Two rounds take about half an hour.
#   bench/run.sh [BUILD] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
rounds=${2:-2}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${BENCH_UNDER_XVFB:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    BENCH_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" "$rounds"
  fi
  echo "no display and no xvfb-run: drawing, dragging and launch are skipped"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
parts=${BENCH_PARTS:-5}
gbench=(--benchmark_report_aggregates_only=true --benchmark_out_format=json)

# The rounds of each benchmark take turns in parts (round 1's first part, round 2's first,
# round 1's second, ...), each part a process of its own, so that a change in the shared
# machine's speed over the minutes of a run falls on every round alike, and where objects land
# in memory (which moves sub-microsecond figures from one process to the next) is drawn afresh
# in every part. A round's figure is the median of its parts'; each part below repeats its
# measurements the number of times given (five parts unless BENCH_PARTS says).
frame() { "$build/frame_bench" --benchmark_repetitions=1 "${gbench[@]}" --benchmark_out="$1/frame.json" >/dev/null; }
road() { "$build/road_bench" 21 --json "$1/road.json" >"$1/road.txt"; }
draw() { "$build/draw_bench" --benchmark_repetitions=1 "${gbench[@]}" --benchmark_out="$1/draw.json" >/dev/null 2>"$1/draw.txt" || true; }
drag() { "$build/drag_bench" 2 --json "$1/drag.json" >"$1/drag.txt"; }
launch() { "$build/launch_bench" 9 >"$1/launch.txt"; }
layout() { "$build/layout_bench" --benchmark_repetitions=4 "${gbench[@]}" --benchmark_out="$1/layout.json" >/dev/null; }
roads() {
  python3 "$root/bench/roads.py" "$build" 3 --json "$1/roads.json" >/dev/null
  bash "$root/bench/memory.sh" "$build" >"$1/memory.txt" 2>&1
}
declare -A what=([frame]="frame logic" [road]="every frame of every road" [draw]="drawing"
  [drag]="dragging in a window" [launch]="launch" [layout]="layout reading"
  [roads]="the roads as the tests play them, and in one process")
for r in $(seq 1 "$rounds"); do for p in $(seq 1 "$parts"); do mkdir -p "$out/$r/$p"; done; done
cut -d' ' -f1-3 /proc/loadavg >"$out/load-before"
for step in frame road draw drag launch layout roads; do
  for p in $(seq 1 "$parts"); do
    for r in $(seq 1 "$rounds"); do
      echo "round $r, part $p of $parts: ${what[$step]}" >&2
      "$step" "$out/$r/$p"
    done
  done
done
cut -d' ' -f1-3 /proc/loadavg >"$out/load-after"
python3 "$root/bench/summary.py" "$out" "$rounds" "$parts" "$(nproc)"
