#!/usr/bin/env bash
# Kills the save cycle with kill -9 at random moments, N times, and checks after each kill that
# every file is exactly as before or after the interrupted write and that a restart on the same
# folders loads it cleanly. Prints the kills run and the corrupt count; exits 1 on any corruption.
# Usage: scripts/prove-crash-safety.sh N [PATH/TO/crash_cycle]
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-100}
bin=${2:-build/test/tests/crash_cycle}
if [ ! -x "$bin" ]; then
  echo "no $bin: build the tests first (scripts/test.sh)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The worker is killed on purpose: no leak report for what it still held.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
corrupt=0
for ((i = 1; i <= kills; i++)); do
  trial="$work/$i"
  mkdir -p "$trial/data" "$trial/config"
  "$bin" run "$trial/data" "$trial/config" >"$trial/steps" 2>/dev/null &
  pid=$!
  # Mostly early, inside the first cycles; now and then much later.
  delay=$((RANDOM % 60))
  [ $((RANDOM % 10)) -eq 0 ] && delay=$((RANDOM % 400))
  sleep "0.$(printf '%03d' "$delay")"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  last=$(tail -n 1 "$trial/steps" 2>/dev/null)
  [ -n "$last" ] || last=-1
  if ! "$bin" check "$trial/data" "$trial/config" "$last" >"$trial/check"; then
    corrupt=$((corrupt + 1))
    echo "kill $i (after step $last):"
    sed 's/^/  /' "$trial/check"
  fi
  rm -rf "$trial"
done
echo "crash safety: $kills kills, $corrupt corrupt"
[ "$corrupt" -eq 0 ]
