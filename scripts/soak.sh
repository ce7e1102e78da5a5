#!/usr/bin/env bash
# Plays the menus and level starts over and over in one sanitized game process for about
# MINUTES of wall time (there is no autopilot yet to finish every level), then reports the
# sanitizer findings, the growth of the resident memory and a hash of the final game state.
# The same seed and cycle count give the same hash.
# Usage: scripts/soak.sh MINUTES [SEED] [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-1}
seed=${2:-1}
build=${3:-build/test}
game="$build/curbside"
[ -x "$game" ] || { echo "no $game: build the tests first (scripts/test.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A small quarantine, so freed memory held back by ASan does not pass for growth.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One cycle: a day level started, won and its next level lost, then the other menus.
cat >"$work/cycle.txt" <<'CYCLE'
load MainMenu
wait 1
click Canvas/Buttons/DayBtn
frames 2
click Canvas/Panels/DayCity/1
wait 4.5
getin
wait 2
task
wait 1
task
wait 5
click Canvas/LevelComplete/Next
wait 5
getin
wait 1
lose
wait 4
load LevelSelectionNight
wait 2
load CarSelection
wait 2
load Showroom
wait 2
CYCLE

# script CYCLES: the start, CYCLES cycles, the final state.
script() {
  echo "network on"
  echo "wait 7"
  for ((i = 0; i < $1; i++)); do cat "$work/cycle.txt"; done
  echo "dump game"
  echo "quit"
}

# How long one cycle takes here, to fit the run to the minutes asked for.
script 20 >"$work/probe.txt"
start=$(date +%s%N)
"$game" --headless --script "$work/probe.txt" --seed "$seed" --data-dir "$work/probe-data" \
  --config-dir "$work/probe-config" --max-seconds 1e9 >/dev/null 2>&1
per_cycle_ns=$(( ($(date +%s%N) - start) / 20 ))
cycles=$(awk -v m="$minutes" -v c="$per_cycle_ns" 'BEGIN { n = int(m * 60e9 / c); print (n < 1 ? 1 : n) }')
script "$cycles" >"$work/soak.txt"

warmup=$(awk -v m="$minutes" 'BEGIN { w = int(m * 6); print (w > 5 ? 5 : (w < 1 ? 1 : w)) }')
start=$(date +%s)
"$game" --headless --script "$work/soak.txt" --seed "$seed" --data-dir "$work/data" --config-dir "$work/config" \
  --max-seconds 1e12 >"$work/out" 2>"$work/err" &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
first_rss="" last_rss=""
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  if [ -n "$rss" ]; then
    # The first sample after the warm-up (5 s or a tenth of the run) is the baseline.
    elapsed=$(( $(date +%s) - start ))
    [ -z "$first_rss" ] && [ "$elapsed" -ge "$warmup" ] && first_rss=$rss
    last_rss=$rss
  fi
  sleep 1
done
wait "$pid"
status=$?
wall=$(( $(date +%s) - start ))
findings=$(grep -cE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/err")
hash=$(sed -n '/^{/,/^}/p' "$work/out" | sha256sum | cut -c1-16)
[ -n "$first_rss" ] || first_rss=$last_rss
growth="unknown"
if [ -n "$first_rss" ] && [ -n "$last_rss" ]; then
  growth=$(awk -v a="$first_rss" -v b="$last_rss" 'BEGIN { printf "%+.1f%% (%d to %d KiB)", (b - a) * 100 / a, a, b }')
fi
echo "soak: $cycles cycles in ${wall} s (seed $seed), exit $status, $findings sanitizer findings, RSS growth $growth, state hash $hash"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  head -20 "$work/err"
  exit 1
fi
