#!/usr/bin/env bash
# The session demo logs in while the exchange floods the trade link with
# frames: the account it prints carries the demo market's funds and goods,
# which arrive behind the flood. Usage: session-demo-flood.sh <bin-folder> <source-folder>
set -euo pipefail
bin=$1
source_dir=$2
work=$(mktemp -d)
trap 'kill "${sim_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$source_dir/scripts/demo-exchange.sh"
start_demo_exchange "$bin/korvane-exchange-sim" "$work" "$work" "[trade]
fault.0 = flood"
KORVANE_HOME="$work" KORVANE_PASSWORD=demo KORVANE_QUOTE_PASSWORD=demo-quote-pw \
  timeout 150 "$bin/korvane-session-demo" 127.0.0.1 "$port" demo demo 1 >"$work/out" 2>&1 || true
grep -v '^quote ' "$work/out" | grep -v 'Link down' || true
# The demo market's fund less the charge on the carried silver position.
grep -q '^funds    balance 999496.00$' "$work/out"
grep -q '^goods    AG ' "$work/out"
