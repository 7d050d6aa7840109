#!/bin/bash
# Do two builds fight the same battles alike? Fights the same seeded battles with each executable
# (campaign battles over every side and the missions in steps, and small sandbox battles) and
# compares, for campaign and sandbox apart, the rate at which team 0 wins and the battle lengths:
# a change that tunes the crowd or the physics may change single battles, but not these.
# Prints the figures of both and a verdict line per kind: the win rates by a two-proportion
# z-test, the lengths by a Mann-Whitney U test, each at |z| < 2.58 (1 %).
#
# usage: bench/distribution-check.sh BEFORE AFTER [BATTLES]
#   BEFORE, AFTER  toyfront executables
#   BATTLES        battles of each kind (default 200)
#   JOBS=N         battles at a time (default 4)
set -euo pipefail
before=${1:?usage: distribution-check.sh BEFORE AFTER [BATTLES]}
after=${2:?usage: distribution-check.sh BEFORE AFTER [BATTLES]}
battles=${3:-200}
jobs=${JOBS:-4}
for b in "$before" "$after"; do [ -x "$b" ] || { echo "distribution-check: no executable $b" >&2; exit 2; }; done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

one() {  # exe tag kind seed
    local exe=$1 tag=$2 kind=$3 seed=$4 args
    if [ "$kind" = campaign ]; then
        args="--mode campaign --seed $seed --side $((seed % 3)) --enemy $(((seed + 1) % 3)) --mission $(((seed * 7) % 60))"
    else
        args="--mode sandbox --seed $seed --side $((seed % 3)) --enemy $(((seed + 2) % 3)) --points 7800 --max-seconds 600"
    fi
    # shellcheck disable=SC2086
    "$exe" simulate --json --frame-ms 20 $args 2>/dev/null |
        python3 -c 'import json,sys; j=json.load(sys.stdin); w=j.get("winner"); print(sys.argv[1], sys.argv[2], sys.argv[3], -1 if w is None else w, j["seconds"])' \
            "$tag" "$kind" "$seed" || echo "$tag $kind $seed failed 0"
}
export -f one
for kind in campaign sandbox; do
    for ((s = 0; s < battles; ++s)); do
        echo "$before before $kind $s"
        echo "$after after $kind $s"
    done
done | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ | cat >"$out/results.txt"  # a pipe keeps each line whole

python3 - "$out/results.txt" <<'PY'
import math, sys
lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
rows = [r for r in lines if len(r) == 5 and r[3] != "failed"]
failed = [r for r in lines if len(r) != 5 or r[3] == "failed"]
if failed:
    print("distribution-check: %d battles failed to run, e.g. %s" % (len(failed), " ".join(failed[0])))
def mann_whitney(a, b):
    allv = sorted([(v, 0) for v in a] + [(v, 1) for v in b])
    i = 0
    rank_sum_a = 0.0
    while i < len(allv):
        j = i
        while j < len(allv) and allv[j][0] == allv[i][0]: j += 1
        r = (i + j + 1) / 2.0
        rank_sum_a += r * sum(1 for k in range(i, j) if allv[k][1] == 0)
        i = j
    n1, n2 = len(a), len(b)
    u = rank_sum_a - n1 * (n1 + 1) / 2.0
    mu, sd = n1 * n2 / 2.0, math.sqrt(n1 * n2 * (n1 + n2 + 1) / 12.0)
    return (u - mu) / sd if sd > 0 else 0.0
ok = True
for kind in ("campaign", "sandbox"):
    sides = {}
    for tag in ("before", "after"):
        rs = [r for r in rows if r[0] == tag and r[1] == kind]
        wins = sum(1 for r in rs if r[3] == "0")
        decided = sum(1 for r in rs if r[3] != "-1")
        secs = sorted(float(r[4]) for r in rs)
        sides[tag] = (len(rs), wins, decided, secs)
        med = secs[len(secs) // 2] if secs else 0
        mean = sum(secs) / len(secs) if secs else 0
        print("%-8s %-6s %3d battles: team 0 won %5.1f %%, decided %5.1f %%, length mean %7.2f s, median %7.2f s"
              % (kind, tag, len(rs), 100.0 * wins / max(len(rs), 1), 100.0 * decided / max(len(rs), 1), mean, med))
    (n1, w1, _, s1), (n2, w2, _, s2) = sides["before"], sides["after"]
    p = (w1 + w2) / max(n1 + n2, 1)
    sd = math.sqrt(p * (1 - p) * (1.0 / max(n1, 1) + 1.0 / max(n2, 1)))
    zw = (w2 / max(n2, 1) - w1 / max(n1, 1)) / sd if sd > 0 else 0.0
    zl = mann_whitney(s1, s2)
    verdict = abs(zw) < 2.58 and abs(zl) < 2.58
    ok = ok and verdict
    print("%-8s win rate z = %+.2f, lengths z = %+.2f: %s" % (kind, zw, zl, "same distribution" if verdict else "DIFFERENT"))
sys.exit(0 if ok else 1)
PY
