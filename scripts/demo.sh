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
pki="$work/pki"
home="$work/program"
mkdir -p "$pki" "$home"
"$bin/korvane-exchange-sim" --make-pki "$pki" >/dev/null
cat >>"$pki/scenario.ini" <<INI
[quote]
user.demo = demo-quote-pw
INI
cat >"$pki/market.ini" <<'INI'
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
"$bin/korvane-exchange-sim" "$pki/scenario.ini" "$pki/market.ini" <"$work/commands" >"$work/sim.out" &
sim_pid=$!
exec 3>"$work/commands"
for _ in $(seq 100); do grep -q '^manage ' "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^manage 127.0.0.1://p' "$work/sim.out" | head -1)
[ -n "$port" ] || { echo "the simulated exchange did not start" >&2; cat "$work/sim.out" >&2; exit 1; }

cp "$pki/client.pem" "$pki/ca.cer" "$home/"
cat >"$home/config.ini" <<INI
[System]
Type=1
TypeD=1
RiskPrompt=1
[Server]
Count=1
Name1=模拟交易所
Ip1=127.0.0.1
Port1=$port
Group1=0
[Quote]
User=demo
Password=demo-quote-pw
[Tls]
CaFile=ca.cer
KeyPass=123456
INI
export KORVANE_HOME="$home" XDG_STATE_HOME="$work/state"
echo "simulated exchange: management 127.0.0.1:$port"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${KORVANE_HEADLESS:-}" != 1 ]; then
  echo "log in with account demo, password demo"
  "$bin/korvane"
else
  shots=$(mktemp -d "${TMPDIR:-/tmp}/korvane-screens-XXXXXX")
  echo "no display: logging in headless as demo; screenshots:"
  "$bin/korvane-headless" demo demo "$shots"
fi
