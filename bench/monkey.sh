#!/usr/bin/env bash
# Long monkey runs, beyond what the tests play: for each home (the title, the level select,
# levels 1 and 4 and the remote levels 10 to 12, served on 127.0.0.1) and each seed, the game binary
# plays `monkey SEED ACTIONS` headless. Prints one line a run, the failing ones with their
# message and last actions; exits non-zero when any run found a fault.
#   bench/monkey.sh [BUILD] [FIRST_SEED] [SEEDS] [ACTIONS]
# A run that fails is reproduced by the script it printed: the same seed plays the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
first=${2:-100}
seeds=${3:-10}
actions=${4:-5000}
port=${PORT:-8766}
out=$(mktemp -d)
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/levelserver" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$out"' EXIT
sleep 0.5

# the way from launch to each home, as script lines
launch=$'frames 100\nwait 1000\n'
select=$'tap play_btn\n'
declare -A way=(
  [title]="$launch"
  [levelselect]="$launch$select"
  [level1]="$launch$select"$'tap nextlevel\nwait 1000\ntap nextlevel\nwait 1000\ntap nextlevel\nwait 1000\ntap nextlevel\nwait 1000\ntap levl1\n'
  [level4]="$launch$select"$'tap nextlevel\nwait 1000\ntap nextlevel\nwait 1000\ntap nextlevel\nwait 1000\ntap levl4\n'
  [level10]="$launch$select"$'tap levl10\nwait 1000\n'
  [level11]="$launch$select"$'tap prevlevel\nwait 1000\ntap levl11\nwait 1000\n'
  [level12]="$launch$select"$'tap prevlevel\nwait 1000\ntap levl12\nwait 1000\n'
)
failed=0
for home in title levelselect level1 level4 level10 level11 level12; do
  for ((seed = first; seed < first + seeds; seed++)); do
    script="$out/$home-$seed.play"
    printf '%smonkey %d %d\n' "${way[$home]}" "$seed" "$actions" >"$script"
    start=$(date +%s.%N)
    if "$build/gloamfen" --headless --script "$script" --level-server "http://127.0.0.1:$port" \
      >"$out/out" 2>"$out/err"; then
      status=ok
    else
      status=FAILED
      failed=1
    fi
    secs=$(echo "$(date +%s.%N) - $start" | bc)
    printf '%-12s seed %-5d %-6s %s (%.1f s)\n' "$home" "$seed" "$status" "$(grep '^monkey ' "$out/out" || true)" "$secs"
    if [ "$status" = FAILED ]; then
      echo "--- the script:"
      cat "$script"
      echo "--- what it said:"
      grep -v '^level [0-9]*: ' "$out/err" | tail -45
    fi
  done
done
exit $failed
