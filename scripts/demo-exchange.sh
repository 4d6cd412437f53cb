# Sourced by the demo scripts: starts the simulated exchange with the demo
# market of tools/exchange-sim/scenarios/demo-market.ini ("demo" / "demo",
# quote password "demo-quote-pw"; spot, listing and issue markets) and a throw-away
# PKI in a folder, on loopback. Sets sim_pid and port (the management port);
# the caller kills sim_pid when it ends.
# Usage: start_demo_exchange <sim> <pki-folder> <work-folder> [<scenario lines>]
# The scenario lines are added to the exchange's scenario (faults, for instance).
demo_exchange_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
start_demo_exchange() {
  local sim=$1 pki=$2 work=$3 extra=${4:-}
  "$sim" --make-pki "$pki" >/dev/null
  cat >>"$pki/scenario.ini" <<INI
[quote]
user.demo = demo-quote-pw
$extra
INI
  cp "$demo_exchange_root/tools/exchange-sim/scenarios/demo-market.ini" "$pki/market.ini"
  mkfifo "$work/commands"
  "$sim" "$pki/scenario.ini" "$pki/market.ini" <"$work/commands" >"$work/sim.out" &
  sim_pid=$!
  # Held open so the exchange keeps reading its commands.
  exec 3>"$work/commands"
  for _ in $(seq 100); do grep -q '^manage ' "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
  port=$(sed -n 's/^manage 127.0.0.1://p' "$work/sim.out" | head -1)
  [ -n "$port" ] || { echo "the simulated exchange did not start" >&2; cat "$work/sim.out" >&2; exit 1; }
}

# Writes the program folder of a demo run: the client certificate, the CA and
# config.ini naming the demo exchange. Usage: write_demo_program_folder <pki-folder> <program-folder>
write_demo_program_folder() {
  local pki=$1 home=$2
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
}

# The exchange and the program folder of a demo run in the caller's throw-away
# folder $work: sets pki and home (the program folder) besides sim_pid and port.
# Usage: start_demo_market <bin-folder> [<scenario lines>]
start_demo_market() {
  pki="$work/pki"
  home="$work/program"
  mkdir -p "$pki" "$home"
  start_demo_exchange "$1/korvane-exchange-sim" "$pki" "$work" "${2:-}"
  write_demo_program_folder "$pki" "$home"
}
