#!/bin/sh
# Fails when game, pack, SDK or platform code includes an engine header: those reach the
# engine only through src/platform/. The build refuses such an include too; this names every
# offender at once, including any in code a build configuration skips.
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root/src"
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([./]*/)?engine/' \
  platform packs sdk state gameplay menus ads analytics presentation store game 2>/dev/null || true)
if [ -n "$found" ]; then
  echo "engine headers included outside the engine (use src/platform/):"
  echo "$found"
  exit 1
fi
echo "include boundary: no game, pack or platform file includes an engine header"
