#!/usr/bin/env bash
# Every fuzz target for SECONDS each, two at a time; fails when any of them finds a crash.
# Usage: scripts/fuzz-all.sh [SECONDS]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
failed=0
for pair in "save prefs" "scene xml" "json"; do
  pids=()
  for target in $pair; do
    ./scripts/fuzz.sh "$target" "$seconds" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
done
exit "$failed"
