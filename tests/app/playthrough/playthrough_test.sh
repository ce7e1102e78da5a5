#!/bin/sh
# Plays each script here through the headless game twice on fresh data folders: every run must
# end with status 0, print each "# expect:" text of its script, and print the same log both
# times. A "# flags: ..." line adds command-line flags. Usage: playthrough_test.sh CURBSIDE [ASSETS]
set -u
game=$1
here=$(cd "$(dirname "$0")" && pwd)
assets=${2:-$here/../../../assets}
work=$(mktemp -d "${TMPDIR:-/tmp}/curbside-playthrough.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
for script in "$here"/*.txt; do
  name=$(basename "$script" .txt)
  flags=$(sed -n 's/^# flags: //p' "$script")
  for run in 1 2; do
    rm -rf "$work/data" "$work/config"
    "$game" --headless $flags --assets "$assets" --script "$script" --data-dir "$work/data" --config-dir "$work/config" \
      --max-seconds 600 >"$work/$name.$run" 2>&1
    status=$?
    if [ "$status" -ne 0 ]; then
      echo "$name: run $run ended with status $status"
      tail -5 "$work/$name.$run"
      failed=1
    fi
  done
  if ! cmp -s "$work/$name.1" "$work/$name.2"; then
    echo "$name: the two runs printed different logs"
    diff "$work/$name.1" "$work/$name.2" | head -10
    failed=1
  fi
  grep '^# expect: ' "$script" | sed 's/^# expect: //' | while IFS= read -r text; do
    if ! grep -qF -- "$text" "$work/$name.1"; then
      echo "$name: expected output missing: $text"
      echo x >>"$work/missing"
    fi
  done
  [ -e "$work/missing" ] && failed=1 && rm -f "$work/missing"
done
[ "$failed" -eq 0 ] && echo "every playthrough ran twice alike"
exit "$failed"
