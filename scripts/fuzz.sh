#!/usr/bin/env bash
# Fuzzes one loader for SECONDS with libFuzzer under ASan and UBSan, from a seed corpus made of
# the shipped assets. Builds the fuzz targets with clang 14 in build/fuzz on first use.
# Exit status: 0 when nothing was found, 1 on a crash (the input is kept in build/fuzz/findings).
# Usage: scripts/fuzz.sh save|prefs|scene|xml|json SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh save|prefs|scene|xml|json SECONDS}
seconds=${2:-60}
case "$target" in save | prefs | scene | xml | json) ;; *) echo "unknown target '$target'" >&2; exit 2 ;; esac
./scripts/install-deps.sh
build=build/fuzz
mkdir -p "$build"
# Several targets may be fuzzed at once: one configure and build at a time.
(
  flock 9
  if [ ! -f "$build/build.ninja" ]; then
    # -O1 and line tables only: the usual fuzzing build, quicker to compile than -O2 -g, and
    # its reports still name file and line.
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
      -DCURBSIDE_FUZZ=ON -DCURBSIDE_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" --target "fuzz_$target" >/dev/null
) 9>"$build/.lock"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
case "$target" in
  save)
    printf '{\n  "RemoveAds": false,\n  "Level": 1,\n  "Level2": 1,\n  "Level3": 16,\n  "Level4": 16,\n  "Coins": 0,\n  "hashOfSaveData": "88a58a38e2c38fc955b25013f20d405a7688bd15d0753e17ced40d154ddeaac1"\n}' >"$corpus/fresh"
    printf '{"Level": 5, "Coins": 40, "RemoveAds": true, "extra": [1, {"a": null}]}' >"$corpus/edited" ;;
  prefs)
    printf '{\n  "Cash": 4200,\n  "DayNight": 2,\n  "SelectedIndex": 1,\n  "Sedan": "Unlocked",\n  "onceInternet": 1\n}\n' >"$corpus/prefs" ;;
  scene) cp assets/scenes/*.json assets/prefabs/*.json "$corpus/" ;;
  json)
    cp assets/scenes/*.json assets/prefabs/*.json "$corpus/"
    # What the shipped files lack: multi-byte text, escapes, every kind of number.
    printf '{"t": "caf\xc3\xa9 \xe0\xa4\x85 \xed\x9f\xbf \xf0\x9f\x9a\x97 \xf4\x8f\xbf\xbf", "e": "\\u00e9\\ud83d\\ude97\\n\\/"}' >"$corpus/text"
    printf '[0, -0, 1.5e-3, -2E+8, 123456789012345678, 1e-320, {"k": 1, "k": 2}]' >"$corpus/numbers" ;;
  xml) cp assets/resources/CrossPromotion/Developers/* "$corpus/" ;;
esac
findings="$build/findings/$target"
rm -rf "$findings"
mkdir -p "$findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log="$build/findings/$target.log"
set +e
"$build/tests/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
status=$?
set -e
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
crashes=$(find "$findings" -type f | wc -l)
echo "fuzz $target: ${runs:-0} executions in ${seconds} s, $crashes crash(es)"
if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
  grep -E "ERROR|runtime error|SUMMARY" "$log" | head -5
  exit 1
fi
