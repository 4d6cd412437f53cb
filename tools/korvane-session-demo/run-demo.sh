#!/usr/bin/env bash
# The demo run: the simulated exchange with a demo market on loopback, and
# the headless session logging in to it and printing what arrives.
# Usage: run-demo.sh <build-dir> [<seconds>]
set -euo pipefail
build=${1:-build/release}
seconds=${2:-15}
sim="$build/bin/korvane-exchange-sim"
demo="$build/bin/korvane-session-demo"
if [ ! -x "$sim" ] || [ ! -x "$demo" ]; then
  echo "Korvane: the simulated exchange or the session demo is not built in $build" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'kill "${sim_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# The PKI folder doubles as the client's program folder: client.pem, ca.cer
# and the TLS settings of config.ini are there.
source "$(dirname "$0")/../../scripts/demo-exchange.sh"
start_demo_exchange "$sim" "$work" "$work"

echo "simulated exchange: management 127.0.0.1:$port; logging in as demo for $seconds s"
KORVANE_HOME="$work" KORVANE_PASSWORD=demo KORVANE_QUOTE_PASSWORD=demo-quote-pw \
  "$demo" 127.0.0.1 "$port" demo demo "$seconds"
