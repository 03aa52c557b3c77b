#!/usr/bin/env bash
# Runs the benchmarks of a build and prints their figures with the ratios to the bare SDL2
# baselines. Drawing and launch need a display: without one, they run under xvfb-run when it
# is installed (apt-get install xvfb) and are skipped with a message otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${BENCH_UNDER_XVFB:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    BENCH_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
  fi
  echo "no display and no xvfb-run: drawing and launch are skipped"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$build/frame_bench" --benchmark_format=console
"$build/draw_bench" --benchmark_out="$out/draw.json" --benchmark_out_format=json
python3 - "$out/draw.json" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if not b.get("error_occurred")}
ours, bare = runs.get("BM_HeaviestFrameRenderer"), runs.get("BM_HeaviestFrameBareSdl")
if ours and bare:
    print("heaviest frame: renderer %.0f us, bare SDL2 loop %.0f us, ratio %.2f (%s)"
          % (ours["real_time"], bare["real_time"], ours["real_time"] / bare["real_time"], ours.get("label", "")))
PY
"$build/launch_bench" 15
bash "$root/bench/memory.sh" "$build/gloamfen"
