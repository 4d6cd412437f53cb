#!/usr/bin/env bash
# Installs the dependencies, builds the release tree and runs the program
# against the local simulated exchange.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec bash scripts/demo.sh build/release
