#!/usr/bin/env bash
# Runs korvane-idle (given as the command) and watches it from the outside, on
# the same display: every 15 s a screenshot of the screen, and once, 30 s in, the
# stack of every thread (gdb), so that the busiest thread ids korvane-idle
# prints can be told apart. Everything goes to the folder $IDLE_WATCH_DIR.
# measure-idle.sh calls it when IDLE_WATCH_DIR is set.
set -euo pipefail
out=${IDLE_WATCH_DIR:?}
mkdir -p "$out"
"$@" &
pid=$!
for t in $(seq 15 15 120); do
  for _ in $(seq 1 15); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 1
  done
  import -window root "$out/screen-${t}s.png" 2>/dev/null || true
  if [ "$t" = 30 ]; then
    gdb -p "$pid" -batch -ex "thread apply all bt 8" >"$out/threads.txt" 2>&1 || true
  fi
done
wait "$pid"
