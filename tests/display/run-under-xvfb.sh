#!/usr/bin/env bash
# Runs a command against an X server of its own: Xvfb picks a free display
# number itself (-displayfd), so parallel runs never collide.
# The screen is XVFB_SCREEN (default 1280x800x24).
set -euo pipefail
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "Xvfb did not start within 10 s" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"
# No sound card in a test machine: SDL's silent audio driver stands in.
export SDL_AUDIODRIVER=dummy
"$@"
