# Sourced by the demo scripts: starts the simulated exchange with the demo
# market ("demo" / "demo", quote password "demo-quote-pw"; spot and issue
# markets; spot goods traded around the clock; one unread notice) and a throw-away
# PKI in a folder, on loopback. Sets sim_pid and port (the management port);
# the caller kills sim_pid when it ends. Usage: start_demo_exchange <sim> <pki-folder> <work-folder>
start_demo_exchange() {
  local sim=$1 pki=$2 work=$3
  "$sim" --make-pki "$pki" >/dev/null
  cat >>"$pki/scenario.ini" <<INI
[quote]
user.demo = demo-quote-pw
INI
  cat >"$pki/market.ini" <<'INI'
[market]
digest = sha1
user.demo = demo 10001 13
goods.AG = 2 500000 510000 490000 505000 白银
goods.CU = 0 60000 61000 59000 60500 沪铜
goods.AU = 2 45000 45500 44800 45100 黄金
fund = 100000000
order.1 = AG 1 2 504000
rules.AG = 1 1 100 1 1000 1000 1 0.1 0 0 1 0 1440
rules.CU = 1 1 100 1 1000 1000 1 0.1 0 0 2 0 1440
rules.AU = 1 1 100 1 1000 1000 1 0.1 0 0 3 0 1440
notice.1 = 0 1 年末交收安排 | <html><body><h3>年末交收安排</h3><p>年末最后一个交易日暂停交收申报，请提前安排。</p></body></html>
notice.2 = 1 2 系统升级完成 | <html><body><h3>系统升级完成</h3><p>交易系统已于本周末完成升级。</p></body></html>
[issue]
day = 1765929600
goods.TEA01 = 2 1 5 1 12500 普洱茶饼
goods.TEA02 = 2 2 5 1 8800 红茶礼盒
goods.WINE01 = 2 3 5 1 36800 宁夏干红
goods.RICE01 = 2 4 5 1 5600 五常大米
goods.HONEY01 = 2 5 5 1 4250 椴树蜂蜜
label.1 = 1 茶叶 TEA01,TEA02
INI
  mkfifo "$work/commands"
  "$sim" "$pki/scenario.ini" "$pki/market.ini" <"$work/commands" >"$work/sim.out" &
  sim_pid=$!
  # Held open so the exchange keeps reading its commands.
  exec 3>"$work/commands"
  for _ in $(seq 100); do grep -q '^manage ' "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
  port=$(sed -n 's/^manage 127.0.0.1://p' "$work/sim.out" | head -1)
  [ -n "$port" ] || { echo "the simulated exchange did not start" >&2; cat "$work/sim.out" >&2; exit 1; }
}
