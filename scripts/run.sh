#!/usr/bin/env bash
# Installs the dependencies, builds the release tree and runs the program
# against the local simulated exchange.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
# Only what the run needs; the test command builds everything.
cmake --build --preset release -j "$(nproc)" --target korvane korvane-headless korvane-exchange-sim zelkova_content korvane-session-demo
exec bash scripts/demo.sh build/release
