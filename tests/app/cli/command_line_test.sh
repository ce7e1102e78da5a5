#!/usr/bin/env bash
# The curbside command line: bad arguments and unusable scripts exit 2 with a reason, never 0.
# Usage: command_line_test.sh PATH/TO/curbside
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dirs=(--data-dir "$work/data" --config-dir "$work/config")
failures=0

# expect STATUS TEXT -- ARGS...: exit status STATUS and TEXT somewhere in standard error.
expect() {
  local want=$1 text=$2
  shift 3
  local got
  timeout 60 "$bin" "$@" >"$work/out" 2>"$work/err" </dev/null
  got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" "$work/err"; then
    echo "FAIL: curbside $* -> $got (want $want, stderr with '$text'):"
    sed 's/^/  /' "$work/err" | head -5
    failures=$((failures + 1))
  fi
}

printf 'frames 1\n' >"$work/ok.txt"
expect 2 "usage: curbside" -- --headless --max-seconds nan --script "$work/ok.txt" "${dirs[@]}"
expect 2 "usage: curbside" -- --headless --max-seconds inf --script "$work/ok.txt" "${dirs[@]}"
expect 2 "usage: curbside" -- --headless --max-seconds -1 --script "$work/ok.txt" "${dirs[@]}"
expect 2 "usage: curbside" -- --headless --seed many --script "$work/ok.txt" "${dirs[@]}"
expect 2 "usage: curbside" -- --headless --no-such-option
expect 2 "usage: curbside" -- --headless --script
expect 2 "is a folder" -- --headless --script "$work" "${dirs[@]}"
expect 2 "line longer than" -- --headless --script /dev/zero "${dirs[@]}"
expect 2 "cannot read script" -- --headless --script "$work/missing.txt" "${dirs[@]}"
expect 0 "no --script given; running until --max-seconds 0.5" -- --headless --max-seconds 0.5 "${dirs[@]}"
expect 2 "in the level list" -- --headless --autoplay 5-3 "${dirs[@]}"
expect 2 "cannot read $work/missing.replay" -- --headless --replay "$work/missing.replay"
printf '{"format": "curbside replay 1"}' >"$work/bad.replay"
expect 2 "no content hash or sessions" -- --headless --replay "$work/bad.replay"
printf 'wait 1e308\n' >"$work/long.txt"
expect 3 "stopped at --max-seconds 0.5" -- --headless --max-seconds 0.5 --script "$work/long.txt" "${dirs[@]}"

[ "$failures" -eq 0 ] && echo "command line: all cases passed"
exit "$failures"
