#!/usr/bin/env bash
# Every fuzz target for SECONDS each, in two rounds (the small loaders together, then the scene
# and XML readers), so the wall time is two rounds; fails when any of them finds a crash.
# Usage: scripts/fuzz-all.sh [SECONDS]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
failed=0
for pair in "save prefs json" "scene xml"; do
  pids=()
  for target in $pair; do
    ./scripts/fuzz.sh "$target" "$seconds" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
done
exit "$failed"
