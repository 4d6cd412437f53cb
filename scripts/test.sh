#!/usr/bin/env bash
# Installs the dependencies, builds everything, fuzzes each target briefly and
# runs every test with CTest. CI runs exactly this.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset debug -DKORVANE_BENCHMARKS=OFF
cmake --build --preset debug -j "$jobs"
bash scripts/fuzz-brief.sh "${KORVANE_FUZZ_SECONDS:-10}"
ctest --preset debug -j "$jobs"
