#!/bin/bash
# Every speed and memory goal of the battle simulation in one run, from an existing Release
# tree built with -DTOYFRONT_BENCH=ON (this script builds nothing). The battles run one after
# another, so each has the machine to itself; run it on a quiet machine (the load is printed at
# the start and the end: wall-clock figures taken under load are not comparable). It took
# about two minutes on a loaded 15-core machine, and takes less as the battles get faster.
#
# usage: bench/goals.sh [BUILD_DIR] [WINDOW_SECONDS]
#   BUILD_DIR       the benchmark tree (default build-bench)
#   WINDOW_SECONDS  game seconds each large battle runs (default 20)
#
# Goals:
#   2 x 1,000 units at 17 ms frames    >= 8x real time
#   2 x 1,000 units at 50 ms frames    >= 10x real time
#   growth 2 x 1,000 -> 2 x 4,000      <= 4.3x wall time per simulated second (50 ms frames)
#   campaign series, set-up included   >= 1,000x real time (twenty battles in one process, 20 ms)
#   memory at 2 x 4,000                <= 32 KB per unit (peak resident size / units)
#   the peer workload at 100, 500 and 1,000 a team, 17 ms frames: reported beside the peer's
#   figures (collision mode / no-collision mode)
set -euo pipefail
build=${1:-build-bench}
window=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
bin=$build/bin
for exe in toyfront bench_battle bench_peer; do
    [ -x "$bin/$exe" ] || { echo "goals: no $bin/$exe; build $build with -DTOYFRONT_BENCH=ON first" >&2; exit 2; }
done
for n in 100 500 1000; do
    [ -f "$here/peer/army-$n.json" ] || { echo "goals: no $here/peer/army-$n.json" >&2; exit 2; }
done
load() { cut -d' ' -f1-3 /proc/loadavg; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "goals: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load at start $(load)"

sandbox() {  # points frame_ms -> json file
    "$bin/toyfront" simulate --bench --json --mode sandbox --seed 1 --points "$1" --frame-ms "$2" \
        --max-seconds "$window" 2>/dev/null >"$out/sandbox-$1-$2.json"
}
sandbox 78000 17
sandbox 78000 50
sandbox 312000 50
sandbox 312000 17
"$bin/bench_battle" --benchmark_filter='CampaignSeries/frame_ms:20' --benchmark_format=json \
    2>/dev/null >"$out/series.json"
for n in 100 500 1000; do
    "$bin/bench_peer" "$here/peer/army-$n.json" --frame-ms 17 --max-seconds 30 2>/dev/null >"$out/peer-$n.json"
done
end_load=$(load)

python3 - "$out" "$end_load" <<'PY'
import json, os, sys
d, end_load = sys.argv[1], sys.argv[2]
def read(name):
    with open(os.path.join(d, name)) as f:
        return json.load(f)
def verdict(ok):
    return "met" if ok else "MISSED"
def sandbox(points, ms):
    j = read("sandbox-%d-%d.json" % (points, ms))
    # The fixed step: game seconds are frames x frame time.
    return j, j["wall_seconds"] / max(j["frames"] * ms / 1000.0, 1e-9)

rows = []
for ms, goal in ((17, 8.0), (50, 10.0)):
    j, _ = sandbox(78000, ms)
    rows.append(("2 x 1,000 (%d units) at %d ms" % (j["units"], ms), "%.2fx real time (%.2fx of processor time)"
                 % (j["realtime_factor"], j["realtime_factor_cpu"]), ">= %gx" % goal, verdict(j["realtime_factor"] >= goal)))
for ms in (50, 17):
    small, ws = sandbox(78000, ms)
    big, wb = sandbox(312000, ms)
    growth = wb / ws
    rows.append(("growth %d -> %d units at %d ms" % (small["units"], big["units"], ms),
                 "%.2fx wall time per game second" % growth, "<= 4.3x" if ms == 50 else "(at 50 ms)",
                 verdict(growth <= 4.3) if ms == 50 else ""))
big, _ = sandbox(312000, 50)
kb = big["peak_rss_kb"] / max(big["units"], 1)
rows.append(("memory at %d units" % big["units"], "%.1f KB per unit (peak %d KB)" % (kb, big["peak_rss_kb"]),
             "<= 32 KB", verdict(kb <= 32)))
series = read("series.json")["benchmarks"][0]
rows.append(("campaign series, 20 battles at 20 ms", "%.0fx real time with set-up (%.0fx the fights alone)"
             % (series["realtime_factor_with_setup"], series["realtime_factor"]), ">= 1,000x",
             verdict(series["realtime_factor_with_setup"] >= 1000)))
# The peer's figures (collision mode, no-collision mode); at 1,000 a team its collision mode
# measured 0.57 to 0.65, compared here with the middle.
peer = {100: (33.8, 100.7), 500: (1.29, 16.6), 1000: (0.61, 6.8)}
for n in (100, 500, 1000):
    j = read("peer-%d.json" % n)
    c, nc = peer[n]
    rows.append(("peer workload %d a team at 17 ms" % n, "%.2fx real time (%.2fx of processor time)"
                 % (j["realtime_factor"], j["realtime_factor_cpu"]),
                 "peer %.4gx / %.4gx" % (c, nc), "%.2f / %.2f of the peer" % (j["realtime_factor"] / c, j["realtime_factor"] / nc)))
w = [max(len(r[i]) for r in rows) for i in range(4)]
for r in rows:
    print("  ".join(r[i].ljust(w[i]) for i in range(4)).rstrip())
print("goals: load at the end %s" % end_load)
PY
