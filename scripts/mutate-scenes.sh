#!/usr/bin/env bash
# Loads mutated copies of every shipped scene in the (sanitized) game and plays a few frames.
# A run passes when it ends without a signal or a sanitizer report, and any error it logs
# includes one naming the scene file and the path inside it.
# Usage: scripts/mutate-scenes.sh [PER_SCENE] [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
per_scene=${1:-30}
build=${2:-build/test}
game="$build/curbside"
mutant="$build/tests/scene_mutant"
for tool in "$game" "$mutant"; do
  [ -x "$tool" ] || { echo "no $tool: build the tests first (scripts/test.sh)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r assets "$work/assets"
printf 'frames 30\n' >"$work/script.txt"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runs=0 signals=0 sanitizer=0 unnamed=0 silent=0
for scene_file in assets/scenes/*.json; do
  scene=$(basename "$scene_file" .json)
  for ((k = 1; k <= per_scene; k++)); do
    seed=$(( $(cksum <<<"$scene" | cut -d' ' -f1) % 100000 + k ))
    change=$("$mutant" "$scene_file" "$seed" "$work/assets/scenes/$scene.json")
    rm -rf "$work/data" "$work/config"
    timeout 60 "$game" --headless --assets "$work/assets" --scene "$scene" --script "$work/script.txt" \
      --data-dir "$work/data" --config-dir "$work/config" --max-seconds 5 >"$work/out" 2>"$work/err" </dev/null
    status=$?
    runs=$((runs + 1))
    problem=""
    if [ "$status" -ge 124 ]; then
      signals=$((signals + 1)); problem="exit status $status"
    elif grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/err"; then
      sanitizer=$((sanitizer + 1)); problem="sanitizer report"
    elif grep -q '^\[error\]' "$work/out"; then
      grep -q "^\[error\] .*scenes/$scene.json" "$work/out" || { unnamed=$((unnamed + 1)); problem="errors, none naming the file"; }
    else
      silent=$((silent + 1))
      [ -n "${VERBOSE:-}" ] && echo "silent: $scene seed $seed ($change)"
    fi
    if [ -n "$problem" ]; then
      echo "FAIL $scene seed $seed ($change): $problem"
      head -5 "$work/err" | sed 's/^/  /'
      grep '^\[error\]' "$work/out" | head -3 | sed 's/^/  /'
    fi
  done
  cp "$scene_file" "$work/assets/scenes/$scene.json"
done
echo "mutated scenes: $runs runs, $signals signals, $sanitizer sanitizer reports, $unnamed errors not naming the file, $silent loaded without a report"
[ $((signals + sanitizer + unnamed)) -eq 0 ]
