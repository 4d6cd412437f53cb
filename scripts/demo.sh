#!/usr/bin/env bash
# Runs the program against the simulated exchange. Usage: demo.sh <build-dir>
# The exchange serves its demo market on loopback with a throw-away PKI; the
# program folder is a temporary folder holding config.ini (the demo server)
# and the client certificate. With a display a person logs
# in as "demo" / "demo"; without one the program runs headless, logs in
# through its log-in dialog with the test driver and saves screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bin="$build/bin"
for exe in korvane korvane-headless korvane-exchange-sim; do
  [ -x "$bin/$exe" ] || { echo "Korvane: $bin/$exe is not built" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill "${sim_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/demo-exchange.sh
start_demo_market "$bin"
export KORVANE_HOME="$home" XDG_STATE_HOME="$work/state"
echo "simulated exchange: management 127.0.0.1:$port"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${KORVANE_HEADLESS:-}" != 1 ]; then
  echo "log in with account demo, password demo"
  "$bin/korvane"
else
  shots=$(mktemp -d "${TMPDIR:-/tmp}/korvane-screens-XXXXXX")
  echo "no display: logging in headless as demo; screenshots:"
  KORVANE_PASSWORD=demo "$bin/korvane-headless" demo "$shots"
fi
