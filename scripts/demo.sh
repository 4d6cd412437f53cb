#!/usr/bin/env bash
# Runs what the build tree holds so far. Usage: demo.sh <build-dir>
set -euo pipefail
build=${1:-build/release}
echo "Korvane: nothing runnable yet in $build"
