#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised, no sanitizers). Extra arguments go to
# Google Benchmark, e.g. --benchmark_filter=Frame.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURBSIDE_TESTS=OFF -DCURBSIDE_BENCH=ON >/dev/null
cmake --build build/bench --target curbside_bench
exec ./build/bench/bench/curbside_bench "$@"
