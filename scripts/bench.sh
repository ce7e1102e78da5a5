#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised, no sanitizers), then prints one table (figure,
# ours, baseline, ratio, goal, verdict), how the city frame grows with the number of traffic
# cars, and writes build/bench/report.svg. Extra arguments go to Google Benchmark, e.g.
# --benchmark_filter=City (figures that did not run read "not run"). See docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURBSIDE_TESTS=OFF -DCURBSIDE_BENCH=ON >/dev/null
cmake --build build/bench
out=build/bench
# BENCH_CPU=N pins both programs to core N (taskset). Every figure is a one-core figure
# either way; on a shared machine a fixed core may be someone else's busy one, so the
# default leaves the choice to the scheduler.
pin=()
if [ -n "${BENCH_CPU:-}" ] && command -v taskset >/dev/null; then pin=(taskset -c "$BENCH_CPU"); fi
"${pin[@]}" "$out/bench/curbside_bench" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
  --benchmark_enable_random_interleaving=true --benchmark_out="$out/results.json" \
  --benchmark_out_format=json "$@"
"${pin[@]}" "$out/bench/curbside_city_soak" 80 36000 > "$out/soak.json"
echo
"$out/bench/curbside_bench_report" "$out/results.json" "$out/soak.json" "$out/report.svg"
# The window's costs, on a virtual display when there is no real one.
if [ -x "$out/bench/curbside_desktop_bench" ]; then
  echo
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$out/bench/curbside_desktop_bench"
  elif command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$out/bench/curbside_desktop_bench"
  fi
fi
