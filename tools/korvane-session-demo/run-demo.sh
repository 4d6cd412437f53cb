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
"$sim" --make-pki "$work" >/dev/null
cat >>"$work/scenario.ini" <<INI
[quote]
user.demo = demo-quote-pw
INI
cat >"$work/market.ini" <<'INI'
[market]
digest = sha1
user.demo = demo 10001 1
goods.AG = 2 500000 510000 490000 505000 白银
goods.CU = 0 60000 61000 59000 60500 沪铜
goods.AU = 2 45000 45500 44800 45100 黄金
fund = 100000000
order.1 = AG 1 2
INI
mkfifo "$work/commands"
"$sim" "$work/scenario.ini" "$work/market.ini" <"$work/commands" >"$work/sim.out" &
sim_pid=$!
exec 3>"$work/commands"
for _ in $(seq 100); do grep -q '^manage ' "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^manage 127.0.0.1://p' "$work/sim.out" | head -1)
[ -n "$port" ] || { echo "the simulated exchange did not start" >&2; cat "$work/sim.out" >&2; exit 1; }

echo "simulated exchange: management 127.0.0.1:$port; logging in as demo for $seconds s"
KORVANE_HOME="$work" KORVANE_PASSWORD=demo KORVANE_QUOTE_PASSWORD=demo-quote-pw \
  "$demo" 127.0.0.1 "$port" demo demo "$seconds"
