#!/usr/bin/env bash
# Runs every benchmark of a build in two rounds and prints each figure of both rounds beside its
# budget, how far the rounds are apart, the load average around each round and the renderers
# drawn with (bench/summary.py). Drawing, dragging in a window and launch need a display:
# without one, they run under xvfb-run when it is installed (apt-get install xvfb) and are
# skipped with a message otherwise. A round takes a few minutes.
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
gbench=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_out_format=json)

for r in $(seq 1 "$rounds"); do
  d="$out/$r"
  mkdir -p "$d"
  cut -d' ' -f1-3 /proc/loadavg >"$d/load-before"
  echo "round $r: frame logic" >&2
  "$build/frame_bench" "${gbench[@]}" --benchmark_out="$d/frame.json" >/dev/null
  echo "round $r: every frame of every road" >&2
  "$build/road_bench" 101 --json "$d/road.json" >"$d/road.txt"
  echo "round $r: drawing" >&2
  "$build/draw_bench" "${gbench[@]}" --benchmark_out="$d/draw.json" >/dev/null 2>"$d/draw.txt" || true
  echo "round $r: dragging in a window" >&2
  "$build/drag_bench" 5 --json "$d/drag.json" >"$d/drag.txt"
  echo "round $r: launch" >&2
  "$build/launch_bench" 41 >"$d/launch.txt"
  echo "round $r: layout reading" >&2
  "$build/layout_bench" "${gbench[@]}" --benchmark_out="$d/layout.json" >/dev/null
  echo "round $r: the roads as the tests play them, and in one process" >&2
  python3 "$root/bench/roads.py" "$build" 7 --json "$d/roads.json" >/dev/null
  bash "$root/bench/memory.sh" "$build" >"$d/memory.txt" 2>&1
  cut -d' ' -f1-3 /proc/loadavg >"$d/load-after"
done
python3 "$root/bench/summary.py" "$out" "$rounds" "$(nproc)"
