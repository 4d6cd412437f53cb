#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) and runs them all at once,
# each for a few seconds over its saved corpus, as many at a time as there are
# cores. Usage: fuzz-brief.sh [seconds-per-target]; 0 skips fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-10}
if ! [[ "$secs" =~ ^[0-9]+$ ]]; then
  echo "fuzz: seconds must be a whole number, not '$secs'" >&2
  exit 2
fi
if [ "$secs" -eq 0 ]; then
  echo "fuzz: skipped"
  exit 0
fi

cores=$(nproc)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$cores" --target fuzzers
shopt -s nullglob
targets=()
for t in build/fuzz/fuzzers/*; do
  [ -f "$t" ] && [ -x "$t" ] && targets+=("$t")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do wait -n; done
  name=$(basename "$t")
  mkdir "$work/$name"
  dirs=("$work/$name")
  [ -d "fuzz/corpus/$name" ] && dirs+=("fuzz/corpus/$name")
  echo "fuzz: $name for ${secs}s"
  (
    rc=0
    "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "${dirs[@]}" \
      >"$work/$name.log" 2>&1 || rc=$?
    echo "$rc" >"$work/$name.rc"
  ) &
done
wait

failed=0
for t in "${targets[@]}"; do
  name=$(basename "$t")
  if [ "$(cat "$work/$name.rc")" != 0 ]; then
    tail -n 60 "$work/$name.log"
    echo "fuzz: $name FAILED"
    failed=1
  fi
done
exit "$failed"
