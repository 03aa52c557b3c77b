#!/usr/bin/env python3
"""Prints the figures of bench/run.sh's rounds: each figure of every round (the median of the
round's parts), how far the rounds are apart, its budget and whether every round kept it; the
load average at the start and the end and the renderers drawn with.

    bench/summary.py OUT ROUNDS PARTS CPUS      (OUT/ROUND/PART holds each part's files)
"""
import json
import os
import re
import statistics
import sys

out, rounds, parts, cpus = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
dirs = [os.path.join(out, str(r)) for r in range(1, rounds + 1)]
parts_of = lambda d: [os.path.join(d, str(p)) for p in range(1, parts + 1)]


def read(d, name):
    path = os.path.join(d, name)
    return open(path).read() if os.path.exists(path) else ""


def gbench(d, name):
    text = read(d, name)
    if not text:
        return {}
    got = {}
    for b in json.loads(text)["benchmarks"]:
        if b.get("error_occurred") or b.get("aggregate_name", "median") != "median":
            continue
        got[b["run_name"]] = b
    return got


def loaded(d, name):
    text = read(d, name)
    return json.loads(text) if text else None


rows = []  # (figure, values per round, unit, budget text, kept by every round or None)


def figure(name, values, unit, budget=None, keep=None):
    values = [v for v in values]
    kept = None
    if keep is not None and all(v is not None for v in values):
        kept = all(keep(v) for v in values)
    rows.append((name, values, unit, budget, kept))


def per_round(fn):
    """fn's figure of each round: the median over the round's parts (None when no part has it)."""
    got = []
    for d in dirs:
        values = [v for v in (fn(p) for p in parts_of(d)) if v is not None]
        got.append(statistics.median(values) if values else None)
    return got


def bench_value(d, file, run, key="real_time"):
    b = gbench(d, file).get(run)
    if not b:
        return None
    return b[key] if key in b else b.get("counters", {}).get(key)


first = parts_of(dirs[0])[0]
frame = gbench(first, "frame.json")
label = lambda b: b.get("label", "")

figure("title screen, logic of one frame", per_round(lambda d: bench_value(d, "frame.json", "BM_TitleFrameLogic")),
       "us")
for run in sorted(r for r in frame if r.startswith("BM_BusiestViewFrameLogic/")):
    figure("busiest view, logic of one frame, %s" % label(frame[run]),
           per_round(lambda d: bench_value(d, "frame.json", run)), "us", "100 us", lambda v: v < 100)
for run in sorted(r for r in frame if r.startswith("BM_BusiestViewFrameDrawn/")):
    figure("busiest view, logic and software drawing of one frame, %s" % label(frame[run]),
           per_round(lambda d: bench_value(d, "frame.json", run)), "us")
for run in sorted(r for r in frame if r.startswith("BM_PackageFrameDrawn/")):
    figure("a package asking much of every frame, logic and software drawing of one frame, %s" % label(frame[run]),
           per_round(lambda d: bench_value(d, "frame.json", run)), "us")
for kind, what in (("FrameLogic", "logic of one frame"), ("PointerMove", "one pointer motion")):
    for run in sorted((r for r in frame if r.startswith("BM_CrowdedView%s/" % kind)),
                      key=lambda r: int(r.split(":")[-1])):
        nodes = int(frame[run].get("nodes", 0))
        figure("%d objects on %s, %s" % (nodes, label(frame[run]), what),
               per_round(lambda d: bench_value(d, "frame.json", run)), "us", "100 us", lambda v: v < 100)
for run in sorted(r for r in frame if r.startswith("BM_DragFrameLogic/")):
    moves = int(run.split(":")[-1])
    figure("a drag on %s, logic of a frame fed %d motion%s" % (label(frame[run]), moves, "" if moves == 1 else "s"),
           per_round(lambda d: bench_value(d, "frame.json", run)), "us", "100 us", lambda v: v < 100)

road = loaded(first, "road.json")
if road:
    for i, lv in enumerate(road["levels"]):
        n = lv["level"]
        pick = lambda key: per_round(lambda d: (loaded(d, "road.json") or {"levels": [{}] * (i + 1)})["levels"][i].get(key))
        figure("level %d's road, slowest frame of logic (at line %d), %d plays in each of %d parts"
               % (n, lv["slowest_line"], road["runs"], parts), pick("slowest_us"), "us", "100 us", lambda v: v < 100)
        figure("level %d's road, median frame" % n, pick("median_us"), "us")
        figure("level %d's road, median frame while something animates" % n, pick("animating_us"), "us", "100 us",
               lambda v: v < 100)
        if lv["dragging_us"]:
            figure("level %d's road, median frame while something is dragged" % n, pick("dragging_us"), "us",
                   "100 us", lambda v: v < 100)
        figure("level %d's road, slowest frame that changes the screen (behind the loading cover)" % n,
               pick("loading_us"), "us")

draw = gbench(first, "draw.json")
renderers = set()
for run in sorted(r for r in draw if r.startswith("BM_HeaviestFrame/")):
    b = draw[run]
    renderers.add(label(b).split(", ", 1)[-1])
    figure("heaviest frame, %s, %.2f Mpx: our renderer / bare SDL2 replay (CPU time of the process)"
           % (label(b), b.get("pixels", 0) / 1e6),
           per_round(lambda d: bench_value(d, "draw.json", run, "ratio")), "x", "1.2", lambda v: v < 1.2)
    figure("heaviest frame, %s: our renderer" % label(b),
           per_round(lambda d: bench_value(d, "draw.json", run, "renderer_us")), "us")
for run in sorted(r for r in draw if r.startswith("BM_StillFrame/")):
    figure("still frame, %s: redraws" % label(draw[run]),
           per_round(lambda d: bench_value(d, "draw.json", run, "draws")), "", "0", lambda v: v == 0)
if not draw:
    print("drawing: no figures (%s)" % (read(first, "draw.txt").strip().splitlines() or ["no display"])[-1])

drag = loaded(first, "drag.json")
if drag:
    for i, rd in enumerate(drag["renderers"]):
        renderers.add(rd["renderer"])
        pick = lambda key: per_round(lambda d: (loaded(d, "drag.json") or {"renderers": [{}] * (i + 1)})["renderers"][i].get(key))
        figure("drag in a window, %s: CPU fed at 1,000 Hz / fed once a frame, %d rounds in each of %d parts"
               % (rd["renderer"], drag["rounds"], parts), pick("ratio"), "x", "1.1", lambda v: v < 1.1)
        figure("drag in a window, %s: CPU fed once a frame" % rd["renderer"], pick("per_frame_cores"), "cores")
        figure("drag in a window, %s: presents a second fed once a frame" % rd["renderer"],
               pick("per_frame_presents"), "/s")
        figure("drag in a window, %s: presents a second fed at 1,000 Hz" % rd["renderer"], pick("fast_presents"),
               "/s", "30 (one a frame)", lambda v: v <= 30.5)
else:
    print("dragging in a window: %s" % read(first, "drag.txt").strip())


def launch(d, index):
    m = re.findall(r"ratio ([\d.]+), game's own share (-?[\d.]+) ms", read(d, "launch.txt"))
    return float(m[0][index]) if m else None


text = read(first, "launch.txt")
pairs = re.search(r"median of (\d+)", text)
if pairs:
    figure("launch to the first presented frame, game / bare SDL2 program, %s pairs in each of %d parts"
           % (pairs.group(1), parts),
           per_round(lambda d: launch(d, 0)), "x", "1.1", lambda v: v < 1.1)
    figure("launch, the game's own share (median of paired differences)", per_round(lambda d: launch(d, 1)), "ms",
           "20 ms", lambda v: v < 20)
    for r, d in enumerate(dirs, 1):
        spans = []
        for p in parts_of(d):
            m = re.search(r"\(95% interval ([-\d.]+) to ([-\d.]+) ms\)", read(p, "launch.txt"))
            if m:
                spans.append("%s to %s" % (m.group(1), m.group(2)))
        if spans:
            print("launch, round %d: the own share's 95%% interval in each part (ms): %s" % (r, "; ".join(spans)))
else:
    print("launch: %s" % text.strip())

layout = gbench(first, "layout.json")
for run in sorted(layout):
    figure("layout reading, %s" % run.replace("BM_", ""), per_round(lambda d: bench_value(d, "layout.json", run)),
           "ms")

roads = loaded(first, "roads.json")
if roads:
    for i, lv in enumerate(roads["levels"]):
        figure("level %d's road with its shots, game binary as the tests run it: CPU" % lv["level"],
               per_round(lambda d: (loaded(d, "roads.json") or {"levels": [{}] * (i + 1)})["levels"][i].get("cpu_s")),
               "s")
    figure("every road with its shots: CPU, median of %d plays each in each of %d parts" % (roads["runs"], parts),
           per_round(lambda d: (loaded(d, "roads.json") or {}).get("total_s")), "s", "1 s", lambda v: v < 1)


def memory(d, pattern, scale):
    m = re.search(pattern, read(d, "memory.txt"))
    return float(m.group(1)) * scale if m else None


figure("every road in one process, headless (no shots): wall time",
       per_round(lambda d: memory(d, r"in one process: ([\d.]+) s", 1)), "s")
figure("every road in one process, the game binary with the shots: peak resident memory",
       per_round(lambda d: memory(d, r"with the roads' shots: peak resident memory (\d+) KiB", 1 / 1024)), "MB",
       "64 MB", lambda v: v < 64)

print()
print("load average (1, 5, 15 min) on %s CPUs: %s at the start, %s at the end (the rounds of each benchmark "
      "take turns in %d parts)" % (cpus, read(out, "load-before").strip(), read(out, "load-after").strip(), parts))
print("renderers: %s" % ("; ".join(sorted(renderers)) or "none (no display)"))
print()
print("%-100s %s  %-8s %-17s %s" % ("figure", "  ".join("round %d" % (i + 1) for i in range(rounds)), "apart",
                                     "budget", "kept"))


def shown(v):
    if v is None:
        return "-"
    return "%.3g" % v if abs(v) < 1000 else "%.0f" % v


for name, values, unit, budget, kept in rows:
    known = [v for v in values if v is not None]
    apart = ""
    if len(known) > 1 and min(known) > 0:
        spread = (max(known) - min(known)) / min(known) * 100
        apart = "%.1f%%%s" % (spread, "!" if spread > 5 else "")
    cells = "  ".join("%7s" % shown(v) for v in values)
    verdict = "" if kept is None else ("within" if kept else "OVER")
    print("%-100s %s  %-8s %-17s %s" % (name + (" (%s)" % unit if unit else ""), cells, apart, budget or "", verdict))
print("\n(apart: how far the rounds are from each other, ! past 5%)")
