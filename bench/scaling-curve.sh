#!/bin/bash
# The scaling curve of the battle simulation: sandbox battles from about 2 x 100 to 2 x 4,700
# units at 50 and 17 ms frames, each cut after the same window of game time. Prints one line a
# battle: units, real-time factor and microseconds per unit per frame (by the wall clock and by
# the processor time of the fight), set-up, peak memory and the machine's load when it ended
# (wall-clock figures taken on a busy machine are not comparable).
#
# usage: bench/scaling-curve.sh [TOYFRONT] [WINDOW_SECONDS]
#   TOYFRONT        the executable (default build-bench/bin/toyfront)
#   WINDOW_SECONDS  game seconds each battle runs (default 30)
#   JOBS=N          battles at a time (default 1: each battle has the machine to itself)
#   POINTS="..."    budgets per team (default 7800 39000 78000 156000 312000 339300)
#   FRAMES="..."    frame times in ms (default 50 17)
set -euo pipefail
bin=${1:-build-bench/bin/toyfront}
window=${2:-30}
jobs=${JOBS:-1}
points=${POINTS:-7800 39000 78000 156000 312000 339300}
frames=${FRAMES:-50 17}
[ -x "$bin" ] || { echo "scaling-curve: no executable at $bin" >&2; exit 2; }

one() {
    local bin=$1 pts=$2 ms=$3 window=$4
    local out
    out=$("$bin" simulate --bench --json --mode sandbox --seed 1 --points "$pts" --frame-ms "$ms" \
        --max-seconds "$window" 2>/dev/null) || { echo "points $pts, $ms ms: the run failed" >&2; return 0; }
    local load
    load=$(cut -d' ' -f1 /proc/loadavg)
    python3 - "$out" "$ms" "$load" <<'PY'
import json, sys
j = json.loads(sys.argv[1]); ms = int(sys.argv[2]); load = sys.argv[3]
units, frames, wall = j["units"], j["frames"], j["wall_seconds"]
cpu = j["cpu_seconds"]
print("%6d units  %3d ms  %8.2fx real time (%8.2fx of processor time)  %6.2f us/unit/frame (%6.2f processor)  "
      "set-up %6.2f s  peak %7d KB (%5.1f KB/unit)  load %s"
      % (units, ms, j["realtime_factor"], j["realtime_factor_cpu"], wall * 1e6 / max(frames, 1) / max(units, 1),
         cpu * 1e6 / max(frames, 1) / max(units, 1), j["setup_seconds"], j["peak_rss_kb"],
         j["peak_rss_kb"] / max(units, 1), load))
PY
}
export -f one
for ms in $frames; do
    for pts in $points; do echo "$bin $pts $ms $window"; done
done | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _
