#!/usr/bin/env bash
# The real program's idle cost: under an Xvfb of its own (1920x1080), against
# the demo exchange and its live quotes, korvane-idle logs in as demo / demo,
# lets the main window settle and prints the CPU time the process used over
# the given seconds as a share of one core, with its busiest threads.
# Usage: bench/idle/measure-idle.sh [build-dir] [seconds]   (default build/release, 60)
# KORVANE_WHOLE_FRAMES=1 measures with whole-window frames (damage painting off).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
seconds=${2:-60}
bin="$build/bin"
for exe in korvane-idle korvane-exchange-sim; do
  [ -x "$bin/$exe" ] || { echo "$bin/$exe is not built" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill "${sim_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/demo-exchange.sh
start_demo_market "$bin"
export KORVANE_HOME="$home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" KORVANE_PASSWORD=demo
# IDLE_WATCH_DIR=folder: screenshots and the threads' stacks as well (watch-idle.sh).
watch=()
[ -n "${IDLE_WATCH_DIR:-}" ] && watch=(bench/idle/watch-idle.sh)
XVFB_SCREEN=1920x1080x24 tests/display/run-under-xvfb.sh "${watch[@]}" "$bin/korvane-idle" demo "$seconds"
