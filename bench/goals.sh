#!/bin/bash
# Every speed and memory goal of the battle simulation in one run, from an existing Release
# tree built with -DTOYFRONT_BENCH=ON (this script builds nothing). The battles run one after
# another, so each has the machine to itself; run it on a quiet machine (the load is printed at
# the start and the end: wall-clock figures taken under load are not comparable). Single
# wall-clock runs swing by a fifth or more on a shared machine, so every battle is fought RUNS
# times, the rounds one after another, and each figure is the median of its runs (with the
# lowest and highest beside it). Three rounds took about three and a half minutes on a quiet
# 15-core machine.
#
# usage: bench/goals.sh [BUILD_DIR] [WINDOW_SECONDS] [RUNS]
#   BUILD_DIR       the benchmark tree (default build-bench)
#   WINDOW_SECONDS  game seconds each large battle runs (default 20)
#   RUNS            rounds of every battle (default 3)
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
runs=${3:-3}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "goals: RUNS must be a whole number of at least 1, not '$runs'" >&2; exit 2; }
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

sandbox() {  # points frame_ms round -> json file
    "$bin/toyfront" simulate --bench --json --mode sandbox --seed 1 --points "$1" --frame-ms "$2" \
        --max-seconds "$window" 2>/dev/null >"$out/sandbox-$1-$2-$3.json"
}
for ((r = 0; r < runs; ++r)); do
    sandbox 78000 17 "$r"
    sandbox 78000 50 "$r"
    sandbox 312000 50 "$r"
    sandbox 312000 17 "$r"
    "$bin/bench_battle" --benchmark_filter='CampaignSeries/frame_ms:20' --benchmark_format=json \
        2>/dev/null >"$out/series-$r.json"
    for n in 100 500 1000; do
        "$bin/bench_peer" "$here/peer/army-$n.json" --frame-ms 17 --max-seconds 30 2>/dev/null >"$out/peer-$n-$r.json"
    done
done
end_load=$(load)

python3 - "$out" "$end_load" "$runs" <<'PY'
import json, os, statistics, sys
d, end_load, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def read(name):
    with open(os.path.join(d, name)) as f:
        return json.load(f)
def verdict(ok):
    return "met" if ok else "MISSED"
def spread(values, fmt):
    # The median, and with more than one run the lowest and highest beside it.
    m = statistics.median(values)
    if len(values) == 1:
        return m, fmt % m
    return m, (fmt + " (" + fmt + " to " + fmt + ")") % (m, min(values), max(values))
def sandbox(points, ms):
    js = [read("sandbox-%d-%d-%d.json" % (points, ms, r)) for r in range(runs)]
    # The fixed step: game seconds are frames x frame time.
    return js, [j["wall_seconds"] / max(j["frames"] * ms / 1000.0, 1e-9) for j in js]

rows = []
for ms, goal in ((17, 8.0), (50, 10.0)):
    js, _ = sandbox(78000, ms)
    rt, text = spread([j["realtime_factor"] for j in js], "%.2fx")
    rows.append(("2 x 1,000 (%d units) at %d ms" % (js[0]["units"], ms), "%s real time (%.2fx of processor time)"
                 % (text, statistics.median(j["realtime_factor_cpu"] for j in js)), ">= %gx" % goal, verdict(rt >= goal)))
for ms in (50, 17):
    small, ws = sandbox(78000, ms)
    big, wb = sandbox(312000, ms)
    # Each round's large battle against the same round's small one, and the medians' ratio.
    per_round = [b / s for b, s in zip(wb, ws)]
    growth = statistics.median(wb) / statistics.median(ws)
    text = "%.2fx wall time per game second" % growth
    if runs > 1:
        text += " (rounds %.2fx to %.2fx)" % (min(per_round), max(per_round))
    rows.append(("growth %d -> %d units at %d ms" % (small[0]["units"], big[0]["units"], ms),
                 text, "<= 4.3x" if ms == 50 else "(at 50 ms)", verdict(growth <= 4.3) if ms == 50 else ""))
big, _ = sandbox(312000, 50)
peak = max(j["peak_rss_kb"] for j in big)
kb = peak / max(big[0]["units"], 1)
rows.append(("memory at %d units" % big[0]["units"], "%.1f KB per unit (highest peak %d KB)" % (kb, peak),
             "<= 32 KB", verdict(kb <= 32)))
series = [read("series-%d.json" % r)["benchmarks"][0] for r in range(runs)]
with_setup, text = spread([s["realtime_factor_with_setup"] for s in series], "%.0fx")
rows.append(("campaign series, 20 battles at 20 ms", "%s real time with set-up (%.0fx the fights alone)"
             % (text, statistics.median(s["realtime_factor"] for s in series)), ">= 1,000x",
             verdict(with_setup >= 1000)))
# The peer's figures (collision mode, no-collision mode); at 1,000 a team its collision mode
# measured 0.57 to 0.65, compared here with the middle.
peer = {100: (33.8, 100.7), 500: (1.29, 16.6), 1000: (0.61, 6.8)}
for n in (100, 500, 1000):
    js = [read("peer-%d-%d.json" % (n, r)) for r in range(runs)]
    c, nc = peer[n]
    rt, text = spread([j["realtime_factor"] for j in js], "%.2fx")
    rows.append(("peer workload %d a team at 17 ms" % n, "%s real time (%.2fx of processor time)"
                 % (text, statistics.median(j["realtime_factor_cpu"] for j in js)),
                 "peer %.4gx / %.4gx" % (c, nc), "%.2f / %.2f of the peer" % (rt / c, rt / nc)))
w = [max(len(r[i]) for r in rows) for i in range(4)]
for r in rows:
    print("  ".join(r[i].ljust(w[i]) for i in range(4)).rstrip())
print("goals: %d round%s, medians; load at the end %s" % (runs, "" if runs == 1 else "s", end_load))
PY
