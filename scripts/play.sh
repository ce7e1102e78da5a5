#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when there is a display,
# otherwise the demo script headless from build position 0. Extra arguments go to the game
# (e.g. --script other.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURBSIDE_TESTS=OFF >/dev/null
cmake --build build/release --target curbside
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: a display is present: opening the game's window"
  exec ./build/release/curbside "$@"
fi
echo "play.sh: no display: playing the demo script headless"
exec ./build/release/curbside --headless --script assets/scripts/demo.txt "$@"
