#!/usr/bin/env bash
# Resident memory of a client under a flood from the simulated exchange: the
# exchange floods one link with valid packets once its first request is
# answered, and the client's resident size is sampled at 10 s, 60 s and the
# end (from the client's start). The size must stay flat.
# Usage: flood-rss.sh <build-dir> <session|headless> <trade|quote> [<seconds>]
#   session:  korvane-session-demo (the session alone, no window)
#   headless: korvane-headless (the program, its main window open throughout)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
who=${2:-session}
link=${3:-trade}
seconds=${4:-120}
bin="$build/bin"
case "$who" in
  session) client="$bin/korvane-session-demo" ;;
  headless) client="$bin/korvane-headless" ;;
  *) echo "usage: $0 <build-dir> <session|headless> <trade|quote> [<seconds>]" >&2; exit 2 ;;
esac
[ "$link" = trade ] || [ "$link" = quote ] || { echo "the flooded link is trade or quote" >&2; exit 2; }
for exe in "$client" "$bin/korvane-exchange-sim"; do
  [ -x "$exe" ] || { echo "Korvane: $exe is not built" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill "${client_pid:-}" 2>/dev/null || true; kill "${sim_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
pki="$work/pki"
home="$work/program"
mkdir -p "$pki" "$home" "$work/shots"
source scripts/demo-exchange.sh
start_demo_exchange "$bin/korvane-exchange-sim" "$pki" "$work" "[$link]
fault.0 = flood"

# The client runs a little longer than the samples, then ends by itself.
if [ "$who" = session ]; then
  KORVANE_HOME="$pki" KORVANE_PASSWORD=demo KORVANE_QUOTE_PASSWORD=demo-quote-pw \
    "$client" 127.0.0.1 "$port" demo demo $((seconds + 5)) > >(grep -v '^quote ' >"$work/client.out") 2>&1 &
else
  write_demo_program_folder "$pki" "$home"
  KORVANE_HOME="$home" XDG_STATE_HOME="$work/state" KORVANE_PASSWORD=demo \
    "$client" demo "$work/shots" $((seconds + 5)) >"$work/client.out" 2>&1 &
fi
client_pid=$!

rss_mib() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$client_pid/status" 2>/dev/null || echo gone; }
start=$(date +%s)
for at in 10 60 "$seconds"; do
  [ "$at" -le "$seconds" ] || continue
  while [ $(($(date +%s) - start)) -lt "$at" ]; do
    kill -0 "$client_pid" 2>/dev/null || { echo "the client ended early:" >&2; cat "$work/client.out" >&2; exit 1; }
    sleep 1
  done
  echo "$who $link flood: ${at} s resident $(rss_mib) MiB"
done
wait "$client_pid" || true
client_pid=
grep -E '^(account|funds|goods|log-in failed)' "$work/client.out" || true
