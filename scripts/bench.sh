#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised, no sanitizers). Extra arguments go to
# Google Benchmark, e.g. --benchmark_filter=Frame.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURBSIDE_TESTS=OFF -DCURBSIDE_BENCH=ON >/dev/null
cmake --build build/bench
./build/bench/bench/curbside_bench "$@"
# The window's costs, on a virtual display when there is no real one.
if [ -x build/bench/bench/curbside_desktop_bench ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    ./build/bench/bench/curbside_desktop_bench
  elif command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/bench/curbside_desktop_bench
  fi
fi
