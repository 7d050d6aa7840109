#!/bin/sh
# Seeded battles across modes, sides and missions on a (sanitizer) build of toyfront, in
# parallel; counts crashes, sanitizer reports, leaks and hangs.
#   scripts/soak.sh BUILD_DIR [BATTLES] [JOBS]      e.g. scripts/soak.sh build-test 1000 5
# Each battle runs `toyfront simulate` with a seed from its number, campaign or sandbox, a side
# and an enemy side, a mission, and every fourth one on a profile on disk of its own (runs that
# share a profile take turns, which a pool of parallel runs would spend waiting).
# Exit status 0 when every battle ended cleanly.
set -u
# One battle: soak.sh --one BUILD_DIR OUT_DIR N (what the pool below runs).
if [ "${1:-}" = "--one" ]; then
    exe="$2/bin/toyfront"
    out=$3
    n=$4
    mode=campaign
    [ $((n % 3)) -eq 2 ] && mode=sandbox
    side=$((n % 3))
    enemy=$(((n / 3 + 1 + side) % 3))
    [ "$mode" = campaign ] && [ "$enemy" -eq "$side" ] && enemy=$(((side + 1) % 3))
    mission=$(((n * 7) % 60))
    data=""
    [ $((n % 4)) -eq 0 ] && data="--data-dir $out/profile$n"
    # shellcheck disable=SC2086
    timeout 300 "$exe" simulate --mode $mode --side $side --enemy $enemy --mission $mission \
        --seed "$n" --max-seconds 600 --json $data >"$out/$n.out" 2>"$out/$n.err"
    echo "$n $?" >>"$out/status"
    exit 0
fi
build=${1:?usage: soak.sh BUILD_DIR [BATTLES] [JOBS]}
battles=${2:-1000}
jobs=${3:-4}
exe="$build/bin/toyfront"
[ -x "$exe" ] || { echo "soak: no $exe" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/toyfront-soak-XXXXXX")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# At most JOBS battles at a time.
seq 0 $((battles - 1)) | xargs -P "$jobs" -n 1 "$0" --one "$build" "$out"

ran=$(wc -l <"$out/status")
failed=$(awk '$2 != 0' "$out/status" | wc -l)
hangs=$(awk '$2 == 124' "$out/status" | wc -l)
asan=$(grep -l "ERROR: AddressSanitizer" "$out"/*.err 2>/dev/null | wc -l)
ubsan=$(grep -l "runtime error:" "$out"/*.err 2>/dev/null | wc -l)
leaks=$(grep -l "LeakSanitizer" "$out"/*.err 2>/dev/null | wc -l)
decided=$(grep -l '"winner":[01]' "$out"/*.out 2>/dev/null | wc -l)
echo "soak: $ran battles, $failed non-zero exits ($hangs hangs), $asan ASan, $ubsan UBSan, $leaks leak reports;" \
    "$decided decided, $((ran - decided - failed)) undecided at the time limit; output in $out"
[ "$failed" -eq 0 ] && [ "$asan" -eq 0 ] && [ "$ubsan" -eq 0 ] && [ "$leaks" -eq 0 ]
