#!/usr/bin/env bash
# Builds the host-record fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it
# for TOYFRONT_FUZZ_SECONDS seconds from the seed corpus (default 5, a smoke pass for local runs;
# CI's .ci/run sets 60). Exits non-zero on any crash, leak, sanitizer report or failed check; the
# input that caused it is left in the work directory.
#   run_fuzz.sh CLANGXX SOURCE_ROOT WORK_DIR
set -euo pipefail
clangxx=$1 root=$2 work=$3
seconds=${TOYFRONT_FUZZ_SECONDS:-5}
mkdir -p "$work/corpus" "$work/artifacts"

sources=(
  "$root/tests/fuzz/HostRecordFuzz.cpp"
  "$root/game/hostshell/ChannelRecordReader.cpp"
  "$root/game/hostshell/TarnelNaviteAdData.cpp"
  "$root/game/hostshell/HostJson.cpp"
  "$root/game/hostshell/HostJsonParser.cpp"
  "$root/game/profile/JsonTreeParser.cpp"
  "$root/game/hostshell/Channel.cpp"
  "$root/game/hostshell/Platform.cpp"
  "$root/game/hostshell/NativeAdPlan.cpp"
  "$root/game/hostshell/IconPlacement.cpp"
  "$root/engine/math/Vector2.cpp"
  "$root/engine/math/Color.cpp"
)
binary="$work/host_record_fuzz"
# Rebuilt only when a source or a hostshell header is newer than the binary.
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$root"/game/hostshell/*.h -newer "$binary" 2>/dev/null)" ]; then
  echo "building $binary"
  "$clangxx" -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root" "${sources[@]}" -o "$binary.tmp"
  mv "$binary.tmp" "$binary"
fi

# The seed corpus is copied, so that what the run learns stays in the build tree.
cp -n "$root"/tests/fuzz/corpus/* "$work/corpus/" 2>/dev/null || true
exec "$binary" "$work/corpus" \
  -dict="$root/tests/fuzz/host_records.dict" \
  -max_total_time="$seconds" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/"
