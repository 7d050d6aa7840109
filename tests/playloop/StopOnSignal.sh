#!/usr/bin/env bash
# toyfront SIGNAL DATA_DIR: a headless menu run that would go on for hours gets SIGNAL after a few
# seconds; it must end by itself with status 0 and have saved the store on the way out (the
# profile's per-side keys are written only by its quit hook).
set -u
program=$1 signal=$2 dir=$3
rm -rf "$dir"
"$program" --headless --scene MenuScene --frames 100000000 --data-dir "$dir" > "$dir.log" 2>&1 &
pid=$!
sleep 4
kill -s "$signal" "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  echo "still running 10 s after SIG$signal"
  kill -9 "$pid"
  exit 1
fi
wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status after SIG$signal"; cat "$dir.log"; exit 1
fi
keys=$(sqlite3 "$dir/settings.db" "select count(*) from kv where k like 'countrys%'")
if [ "${keys:-0}" -eq 0 ]; then
  echo "the profile was not saved on SIG$signal"; exit 1
fi
echo "stopped on SIG$signal with status 0; $keys profile keys saved"
