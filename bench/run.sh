#!/usr/bin/env bash
# Runs the benchmarks of a build and prints their figures, then each against its budget, with
# the load average before and after. Drawing and launch need a display: without one, they run
# under xvfb-run when it is installed (apt-get install xvfb) and are skipped with a message
# otherwise.
#   bench/run.sh [BUILD]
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
load() { echo "load average $1: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs)"; }

load before
"$build/frame_bench" --benchmark_out="$out/frame.json" --benchmark_out_format=json
"$build/draw_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_out="$out/draw.json" --benchmark_out_format=json |
  grep -v -E '_(mean|stddev|cv) '
"$build/launch_bench" 21 | tee "$out/launch.txt"
bash "$root/bench/memory.sh" "$build" | tee "$out/memory.txt"
load after
python3 - "$out" <<'PY'
import json, os, re, sys
out = sys.argv[1]

def runs(name, stat=None):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        return {}
    got = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("error_occurred") or (stat and b.get("aggregate_name") not in (None, stat)):
            continue
        got[b["run_name"]] = b
    return got

def verdict(ok):
    return "within" if ok else "OVER"

print("\nbudgets")
frame = runs("frame.json")
for name, b in sorted(frame.items()):
    if name.startswith("BM_BusiestViewFrameLogic/"):
        print("  logic of one frame, %s: %.2f us (budget 100 us: %s)" % (b["label"], b["real_time"], verdict(b["real_time"] < 100)))
busiest = 0
for name, b in sorted(frame.items()):
    if name.startswith("BM_BusiestViewFrameDrawn/"):
        print("  logic and software drawing of one frame, %s: %.0f us" % (b["label"], b["real_time"]))
        busiest = max(busiest, b["real_time"])
for name, b in sorted(frame.items()):
    if name.startswith("BM_PackageFrameDrawn/"):
        print("  the same on a package asking much of every frame, %s: %.0f us (the busiest view's %.0f us: %s)"
              % (b["label"], b["real_time"], busiest, verdict(b["real_time"] < 2 * busiest)))
draw = runs("draw.json", "median")
for name, b in sorted(draw.items()):
    if name.startswith("BM_HeaviestFrame/"):
        print("  heaviest frame, %s, %d SDL calls: renderer %.0f us, bare SDL2 loop %.0f us, ratio %.3f, median of 5 (budget 1.2: %s)"
              % (b["label"], b["sdl_calls"], b["renderer_us"], b["bare_us"], b["ratio"], verdict(b["ratio"] < 1.2)))
for name, b in sorted(draw.items()):
    if name.startswith("BM_StillFrame/"):
        print("  still frame, %s: %d redraws (budget none: %s)" % (b["label"].split(",")[0], b["draws"], verdict(b["draws"] == 0)))
text = open(os.path.join(out, "launch.txt")).read()
m = re.findall(r"ratio ([\d.]+), game's own share (-?[\d.]+) ms", text)
if m:
    ratio, share = float(m[0][0]), float(m[0][1])
    print("  launch to the first presented frame: ratio %.2f (budget 1.1: %s), own share %.1f ms (budget 20 ms: %s)"
          % (ratio, verdict(ratio < 1.1), share, verdict(share < 20)))
if len(m) > 1:
    print("    beside a bare program that also draws each kind of thing: ratio %s, own share %s ms" % m[1])
text = open(os.path.join(out, "memory.txt")).read()
m = re.search(r"in one process: ([\d.]+) s .*peak resident memory ([\d.]+) MB", text)
if m:
    secs, mb = float(m.group(1)), float(m.group(2))
    print("  every level's playthrough in one process: %.3f s (budget 1 s: %s), peak resident memory %.1f MB (budget 64 MB: %s)"
          % (secs, verdict(secs < 1), mb, verdict(mb < 64)))
PY
