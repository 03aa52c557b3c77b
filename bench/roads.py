#!/usr/bin/env python3
"""Every level's playthrough as the tests play it: the game binary plays each road script
tests/scripts/levelN-playthrough.play headless, with its shots, in a folder of its own and
with no display. Measures the CPU time of each process (user and system) and gives, for each
level, the median of RUNS plays (the roads taking turns), then their sum against the budget of
all playthroughs. A shared machine's speed moves from second to second by more than a tenth,
so each median takes a dozen plays or more.

    bench/roads.py BUILD [RUNS] [--json FILE]
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

BUDGET_S = 1.0


def cpu_seconds(argv, cwd, env):
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if proc.returncode != 0:
        raise SystemExit("%s failed (%d): %s" % (" ".join(argv), proc.returncode, err.strip()))
    return usage.ru_utime + usage.ru_stime


def main():
    args = sys.argv[1:]
    json_out = None
    if "--json" in args:
        i = args.index("--json")
        json_out = args[i + 1]
        del args[i:i + 2]
    if not args:
        raise SystemExit(__doc__)
    build = os.path.realpath(args[0])
    runs = int(args[1]) if len(args) > 1 else 7
    root = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    game = os.path.join(build, "gloamfen")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    scripts = {n: os.path.join(root, "tests", "scripts", "level%d-playthrough.play" % n) for n in range(1, 10)}
    scripts = {n: s for n, s in scripts.items() if os.path.exists(s)}
    # the roads take turns, so that a change in the machine's speed during the run is shared
    # by all of them
    times = {n: [] for n in scripts}
    for _ in range(runs):
        for n, script in scripts.items():
            with tempfile.TemporaryDirectory() as work:
                times[n].append(cpu_seconds([game, "--headless", "--script", script, "--data-dir",
                                             os.path.join(work, "data")], work, env))
    levels = []
    for n in scripts:
        levels.append({"level": n, "cpu_s": statistics.median(times[n])})
        print("level %d's road with its shots: %.3f s of CPU, median of %d" % (n, levels[-1]["cpu_s"], runs))
    total = sum(l["cpu_s"] for l in levels)
    print("every road with its shots: %.3f s of CPU (budget %.0f s: %s)"
          % (total, BUDGET_S, "within" if total < BUDGET_S else "OVER"))
    if json_out:
        with open(json_out, "w") as f:
            json.dump({"runs": runs, "levels": levels, "total_s": total}, f)


if __name__ == "__main__":
    main()
