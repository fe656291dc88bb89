#!/usr/bin/env bash
# Level packs: the career levels of content/levels/world_<N>/level_*.txt, in name order, become
# <assets-root>/packs/<N>/0.pvk (level_01 is index 0); world_<N>/endless.txt becomes
# <assets-root>/packs/<N>/endless.pvk. The sources' format is in tools/content/levelpack.
#   build.sh <assets-root> <tool-build-dir>
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: build.sh <assets-root> <tool-build-dir>" >&2
  exit 2
fi
OUT="$1"
TOOLS="$2"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

cmake --build "$TOOLS" --target levelpack >/dev/null
PACK="$TOOLS/tools/content/levelpack/levelpack"

cd "$HERE"
for world in world_*; do
  [ -d "$world" ] || continue
  number="${world#world_}"
  mkdir -p "$OUT/packs/$number"
  mapfile -t levels < <(LC_ALL=C ls -1 "$world"/level_*.txt 2>/dev/null || true)
  if [ "${#levels[@]}" -gt 0 ]; then
    "$PACK" "$OUT/packs/$number/0.pvk" "${levels[@]}" >/dev/null
  fi
  if [ -f "$world/endless.txt" ]; then
    "$PACK" "$OUT/packs/$number/endless.pvk" "$world/endless.txt" >/dev/null
  fi
done
