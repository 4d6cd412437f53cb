#!/usr/bin/env bash
# Runs what the build tree holds so far. Usage: demo.sh <build-dir>
# Until the main window exists: the simulated exchange with a demo market and
# the headless session logging in to it, printing the account, the goods and
# the live quotes (KORVANE_DEMO_SECONDS, default 15).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
exec bash tools/korvane-session-demo/run-demo.sh "$build" "${KORVANE_DEMO_SECONDS:-15}"
