#!/usr/bin/env bash
# Builds the replay-reader fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it
# for TOYFRONT_FUZZ_SECONDS seconds from the seed corpus (default 5, a smoke pass for local runs;
# CI sets 60). Exits non-zero on any crash, leak, sanitizer report or failed check; the input
# that caused it is left in the work directory.
#   run_replay_fuzz.sh CLANGXX SOURCE_ROOT WORK_DIR
set -euo pipefail
clangxx=$1 root=$2 work=$3
seconds=${TOYFRONT_FUZZ_SECONDS:-5}
mkdir -p "$work/corpus" "$work/artifacts"

sources=(
  "$root/tests/replayfuzz/ReplayFileFuzz.cpp"
  "$root/game/scenes/ReplayFile.cpp"
)
binary="$work/replay_file_fuzz"
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$root/game/scenes/ReplayFile.h" -newer "$binary" 2>/dev/null)" ]; then
  echo "building $binary"
  "$clangxx" -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root" "${sources[@]}" -o "$binary.tmp"
  mv "$binary.tmp" "$binary"
fi

cp -n "$root"/tests/replayfuzz/corpus/* "$work/corpus/" 2>/dev/null || true
exec "$binary" "$work/corpus" \
  -dict="$root/tests/replayfuzz/replay.dict" \
  -max_total_time="$seconds" -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/"
